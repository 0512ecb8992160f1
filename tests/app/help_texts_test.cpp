/*
 * Pins the wording and column layout of the texts shown to the user: report captions, the key help
 * in its two renderings, and the option table. Alignment is measured with display_width instead of
 * string length, because a Hangul syllable takes two columns, so the layout tests rest on the
 * width test. The row tables supply the expected contents while the tests fix their lengths;
 * adding a key or an option means updating the counts and line offsets here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "lx/core/text/utf8.h"
#include "src/app/display_width.h"
#include "lx/core/text/key_help.h"
#include "src/app/key_help.h"
#include "src/app/report_title.h"
#include "src/app/usage_text.h"

namespace lx::app {
namespace {

// A text ending in a line feed yields an empty last line, which the line counts below include.
std::vector<std::wstring> split_lines(const std::wstring& text) {
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    for (std::size_t feed; (feed = text.find(L'\n', start)) != std::wstring::npos; start = feed + 1) {
        lines.push_back(text.substr(start, feed - start));
    }
    lines.push_back(text.substr(start));  // after the last line feed
    return lines;
}

// The display column at which `needle` starts in `line`.
std::size_t column_of(const std::wstring& line, std::wstring_view needle) {
    const std::size_t at = line.find(needle);
    EXPECT_NE(at, std::wstring::npos) << line;
    // A missing needle fails the check above but does not stop the helper: substr then takes the
    // whole line, and its full width is returned.
    return display_width(std::wstring_view(line).substr(0, at));
}

TEST(DisplayWidth, CountsWideRangesTwiceAndEverythingElseOnce) {
    // The range rows put neighbours on both sides of a boundary: U+4E00 and U+A4CF are wide and
    // U+A4D0 is not, which makes 2 + 2 + 1 = 5.
    struct Case { std::wstring text; std::size_t width; } cases[] = {
        {L"", 0},
        {L"--help", 6},
        {L"사용법", 6},
        {L"뵹 Vesk", 7},
        {L"←→↑↓·", 5},                 // arrows and the middle dot are narrow
        {L"\u1100\u115F\u1160", 5},      // Hangul leading jamo end at U+115F
        {L"\u2E7F\u2E80\u303E\u303F", 6},
        {L"\u3040\u3041\u4DBF\u4DC0", 6},
        {L"\u4E00\uA4CF\uA4D0", 5},
        {L"\uABFF\uAC00\uD7A3\uD7A4", 6},
        {L"\uF8FF\uF900\uFAFF\uFB00", 6},
        {L"\uFE2F\uFE30\uFE6F\uFE70", 6},
        {L"\uFEFF\uFF00\uFF60\uFF61", 6},
        {L"\uFFDF\uFFE0\uFFE6\uFFE7", 6},
        {L"\U0001F600", 2},              // two UTF-16 units of one column each, on every build
        {L"a\U00020000b", 4},            // a wide ideograph beyond the BMP is still two units
    };
    for (const auto& c : cases) EXPECT_EQ(display_width(c.text), c.width) << c.text;
}

TEST(ReportTitle, CaptionsByIndexAndTheFallback) {
    EXPECT_EQ(report_title(0), L"뵹 Vesk 사용법");
    EXPECT_EQ(report_title(8), L"뵹 Vesk 시작 시간");
    EXPECT_EQ(report_title(12), L"뵹 Vesk 전환·프레임 시간");
    EXPECT_EQ(report_title(14), L"뵹 Vesk 제거");
    for (int outside : {-1, 15, 1000, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(report_title(outside), L"뵹 Vesk") << outside;
    }
    std::set<std::wstring> distinct;
    for (int i = 0; i < 15; ++i) distinct.insert(report_title(i));
    EXPECT_EQ(distinct.size(), 15u);
    // Built once: the same object every time.
    EXPECT_EQ(&report_title(3), &report_title(3));
}

TEST(ReportTitle, FirstUseFromManyThreadsAgrees) {
    // The vector has its full size before the threads start, and each thread writes a slot of its
    // own, so no lock is needed. The joins come before the slots are read.
    std::vector<const std::wstring*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < seen.size(); ++t) {
        threads.emplace_back([&seen, t] { seen[t] = &report_title(5); });
    }
    for (auto& thread : threads) thread.join();
    for (const auto* caption : seen) {
        EXPECT_EQ(caption, seen.front());
        EXPECT_EQ(*caption, L"뵹 Vesk 코덱 조사");
    }
}

TEST(ControlsText, HeadingAlignedRowsAndTheClosingNote) {
    const std::wstring text = controls_text();
    const auto rows = lx::core::key_help_rows();
    // Stops the test on a mismatch, since rows[18] below would be out of range in a much shorter
    // table.
    ASSERT_EQ(rows.size(), 48u);
    EXPECT_EQ(rows[18].key, L"F11, Enter, 두 번 누르기, 휠 버튼");
    EXPECT_EQ(display_width(rows[18].key), 33u);

    const auto lines = split_lines(text);
    // One heading, 48 rows and five more lines: a blank one, three of the note and the empty one
    // after the last line feed.
    ASSERT_GE(lines.size(), 1u + 48u + 5u);
    EXPECT_EQ(lines[0], L"=== 조작 방법 ===");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::wstring& line = lines[1 + i];
        EXPECT_TRUE(line.starts_with(L"  " + std::wstring(rows[i].key) + L" ")) << line;
        EXPECT_TRUE(line.ends_with(rows[i].action)) << line;
        // Two spaces, the widest key (33 columns), three spaces.
        EXPECT_EQ(display_width(line) - display_width(rows[i].action), 38u) << line;
    }
    // The key takes 18 columns, so 15 spaces fill it up to 33 and 3 more separate it from the
    // action.
    EXPECT_EQ(lines[1], L"  ←, PageUp, 휠 위로" + std::wstring(33 - 18 + 3, L' ') + L"이전 사진");
    EXPECT_TRUE(text.ends_with(
        L"  이전·다음 폴더의 첫 사진\n"
        L"\n방향키는 상태에 따라 하는 일이 다르다. 화면에 다 들어와 있으면 넘기고,\n"
        L"확대해서 화면 밖으로 넘치면 이동한다. 그때도 넘기려면 PageUp·PageDown 이나\n"
        L"휠을 쓴다.\n"));
    EXPECT_EQ(text.find(L'\r'), std::wstring::npos);
}

TEST(HelpPanel, HeadingOneTabbedLinePerKeyTheNoteAndTheVersion) {
    const std::vector<std::wstring> lines = lx::core::build_help_lines();
    const auto rows = lx::core::key_help_rows();
    // Heading, 48 rows, note and version, which puts the note at index 49 and the version at 50.
    ASSERT_EQ(lines.size(), 51u);
    EXPECT_EQ(lines[0], L"사용법 (Tab 또는 Esc 로 닫는다)");
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(lines[1 + i], std::wstring(rows[i].key) + L"\t" + std::wstring(rows[i].action));
    EXPECT_EQ(lines[3], L"Home\t폴더의 처음");
    EXPECT_EQ(lines[49], L"방향키는 화면에 다 들어와 있으면 넘기고, 확대해 넘치면 이동한다.");
    EXPECT_TRUE(lines[50].starts_with(L"뵹 1.0 · ")) << lx::core::to_utf8(lines[50]);
}

TEST(UsageText, LayoutOfTheOptionTable) {
    const std::wstring text = usage_text(L"");
    EXPECT_TRUE(text.starts_with(L"사용법\n  vesk.exe [옵션] <이미지 경로 또는 폴더>\n\n옵션\n"));
    EXPECT_TRUE(text.ends_with(L"\n\n" + controls_text()));

    const auto options = option_help_rows();
    ASSERT_EQ(options.size(), 36u);
    const auto lines = split_lines(text);
    for (std::size_t i = 0; i < options.size(); ++i) {
        // Four lines come before the table: the usage heading, the command line, a blank one and
        // the options heading.
        const std::wstring& line = lines[4 + i];
        EXPECT_TRUE(line.starts_with(L"  " + std::wstring(options[i].name))) << line;
        EXPECT_EQ(column_of(line, options[i].help), 35u) << line;
        EXPECT_TRUE(line.ends_with(options[i].help)) << line;
    }
    EXPECT_EQ(lines[4 + 18],
              L"  --zoom-filter nearest|linear     확대할 때 픽셀을 그대로 보일지 (기본 nearest)");
    // Two spaces, a 12-column name, a space and a 6-column placeholder make 21, so 14 spaces reach
    // column 35.
    EXPECT_EQ(lines[4 + 2], L"  --timing-csv <경로>" + std::wstring(35 - 21, L' ') +
                                L"시작 시간을 CSV 파일에 한 줄 덧붙인다");
    EXPECT_EQ(lines[4 + 36], L"");
    EXPECT_EQ(lines[4 + 37], L"=== 조작 방법 ===");
}

TEST(UsageText, AProblemComesFirstWithOnePrefixForEveryKind) {
    // The last text, with its trailing space, is what the option parser records when --cache-mb
    // has no value.
    for (const std::wstring problem : {L"--bogus", L"--render gpu", L"--cache-mb "}) {
        const std::wstring text = usage_text(problem);
        EXPECT_EQ(text, L"알 수 없는 옵션: " + problem + L"\n\n" + usage_text(L""));
    }
}

}  // namespace
}  // namespace lx::app
