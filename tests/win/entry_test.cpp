// vesk.exe as a whole program: run modes, where reports and the unknown-option warning go, and the
// measurement files it cannot write or read.

#include <gtest/gtest.h>

#include <algorithm>

#include "lx/core/text/utf8.h"
#include "src/app/key_help.h"
#include "src/app/options.h"
#include "src/app/usage_text.h"
#include "src/win/dialogs/text_window.h"
#include "tests/win/run_program.h"
#include "tests/win/temp_files.h"
#include "tests/win/wic_test_support.h"

namespace lx::test {
namespace {

// Starts the built program as a separate process with given arguments, then judges it by its exit
// code, its captured output and the windows it put up. Expected texts come from the program's own
// text functions where they can, so a change of wording needs no change here; fixed Korean phrases
// are spelled out. While a run lasts, a callback looks for windows and closes them, since one left
// open would hold the process until the time limit. Checks on captured values follow once the
// process has ended.
constexpr DWORD time_limit_ms = 30000;

ProgramRun run_vesk(const std::vector<std::wstring>& args, const WhileRunning& while_running = {}) {
    return run_program(vesk_exe_path(), args, time_limit_ms, while_running);
}

// Output must equal the text exactly, so a stray warning or an extra line fails as surely as a
// missing one.
TEST(Entry, RedirectedReportsAreExactlyTheirTexts) {
    const std::string usage = lx::core::to_utf8(lx::app::usage_text(L""));
    const std::string controls = lx::core::to_utf8(lx::app::controls_text());
    // expected is a reference: usage and controls must outlive the table.
    struct Case { std::vector<std::wstring> args; const std::string& expected; } cases[] = {
        {{L"--help"}, usage},
        {{L"--keys"}, controls},
        {{L"--keys", L"--help"}, usage},  // help is tested first
        {{L"--no-settings", L"--keys", L"picture.jpg"}, controls},
    };
    for (const auto& c : cases) {
        const ProgramRun run = run_vesk(c.args);
        ASSERT_TRUE(run.started);
        EXPECT_FALSE(run.timed_out);
        EXPECT_EQ(run.exit_code, 0u);
        EXPECT_EQ(run.output, c.expected) << lx::core::to_utf8(c.args[0]);
    }
}

TEST(Entry, DepsReportsItsOwnFileWithinTheGoals) {
    const ProgramRun run = run_vesk({L"--deps"});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exit_code, 0u);
    const std::string& r = run.output;
    // rfind with position 0 can match only at the start, so this asks whether the report begins
    // with the title.
    EXPECT_EQ(r.rfind("실행 파일 조사\n", 0), 0u) << r;
    // Ties the test to a Release build of the program; a Debug one fails here.
    EXPECT_NE(r.find("  빌드: Release\n"), std::string::npos) << r;
    EXPECT_NE(r.find("MB — 목표 20 MB 통과\n"), std::string::npos) << r;
    EXPECT_NE(r.find("  구조: x64 · 창 프로그램\n"), std::string::npos) << r;
    for (const char* dll : {"kernel32.dll", "user32.dll", "ole32.dll", "shell32.dll"}) {
        EXPECT_NE(r.find(std::string("    ") + dll), std::string::npos) << dll;
    }
    // Direct2D and DirectWrite load on first use, so a report mode never maps them.
    for (const std::string dll : {"d2d1.dll", "dwrite.dll"}) {
        EXPECT_NE(r.find("    " + dll + "   (지연 적재 — 처음 쓸 때 올린다)\n"), std::string::npos) << r;
        // A bare name ending its line would mean an ordinary import, loaded at process start; the
        // line above wants the same name with the delayed-load note after it.
        EXPECT_EQ(r.find("    " + dll + "\n"), std::string::npos) << r;
    }
    EXPECT_EQ(r.find("시스템 밖"), std::string::npos) << r;
    EXPECT_NE(r.find("  런타임 의존성 없음 — 제품 목표 9장 통과\n"), std::string::npos) << r;
}

TEST(Entry, SystemAndCodecReports) {
    const ProgramRun system = run_vesk({L"--system-info"});
    ASSERT_TRUE(system.started);
    EXPECT_EQ(system.exit_code, 0u);
    EXPECT_EQ(system.output.rfind("시스템 정보\n  Windows: ", 0), 0u) << system.output;
    EXPECT_NE(system.output.find("\n  DPI 인식: "), std::string::npos) << system.output;

    const std::wstring photo = lx::win::testing::fixture_path(L"wide.jpg");  // a drive path: "/..." would read as an option
    const ProgramRun codecs = run_vesk({L"--codec-info", photo});
    ASSERT_TRUE(codecs.started);
    EXPECT_EQ(codecs.exit_code, 0u);
    EXPECT_NE(codecs.output.find("JPEG"), std::string::npos) << codecs.output;
    EXPECT_NE(codecs.output.find("결과: 열렸다 (1200×800)"), std::string::npos) << codecs.output;
}

// Any box or text window the program shows: each is closed and counted.
struct Boxes {
    // Compare this with zero only: a window still closing at the next call is counted again.
    int seen = 0;
    // Takes at most one window of each class per call, so several boxes need several calls. #32770
    // is the system's dialog class, which message boxes use too. The close is posted, not sent, so
    // the test never waits on the other process.
    bool close_all(DWORD pid) {
        for (const wchar_t* cls : {L"#32770", lx::win::text_window_class}) {
            if (const HWND w = find_process_window(pid, cls, true)) {
                ++seen;
                PostMessageW(w, WM_CLOSE, 0, 0);
            }
        }
        return true;
    }
};

TEST(Entry, AnUnknownOptionIsWrittenToARedirectedOutputAndNoBoxWaits) {
    // The first element spells out its type because the list's type is deduced from it; the
    // second, a bare braced list, gives nothing to deduce from. It is a known option with a bad
    // value, and must be reported under the option's name.
    for (const std::vector<std::wstring>& bad : {std::vector<std::wstring>{L"--bogus"}, {L"--prefetch", L"-1"}}) {
        std::vector<std::wstring> args = bad;
        args.push_back(L"--keys");
        // Parsed here without --keys to get the very error text that the program should print
        // ahead of its report.
        const std::wstring problem = lx::app::parse_options(bad, lx::app::option_defaults()).error_text;
        Boxes boxes;
        const ProgramRun run = run_vesk(args, [&](DWORD pid) { return boxes.close_all(pid); });
        ASSERT_TRUE(run.started);
        EXPECT_FALSE(run.timed_out);
        EXPECT_EQ(run.exit_code, 0u);
        EXPECT_EQ(boxes.seen, 0) << lx::core::to_utf8(bad[0]) << ": a box waited for a click";
        EXPECT_EQ(run.output, lx::core::to_utf8(lx::app::usage_text(problem) + lx::app::controls_text()))
            << "the warning, then the report of the run that went on";
        EXPECT_EQ(run.output.rfind("알 수 없는 옵션: " + lx::core::to_utf8(bad[0]), 0), 0u) << run.output;
    }
}

// A control's text, asked of the control itself: GetWindowText of another process's window gives
// only its caption, which an edit control does not keep.
std::wstring control_text(HWND w) {
    // Both messages carry a two-second limit and give up on a hung window, so the caller gets an
    // empty string instead of a stall.
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(w, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) return {};
    // WM_GETTEXT counts the terminating null in the buffer size but not in its result: for 18
    // characters the buffer is 19 and the result 18. The resize below drops the null.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutW(w, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 2000,
                             &got)) {
        return {};
    }
    text.resize(std::min<std::size_t>(got, length));
    return text;
}

// Shared edges count as inside, so a window exactly filling the work area passes.
bool inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

TEST(Entry, AWarningTooTallForTheScreenShowsInAWindowInsideTheWorkAreaProblemFirst) {
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    const std::wstring usage = lx::app::usage_text(L"--bogus");
    // Drops the first paragraph and the blank line after it: the window shows the problem in a
    // control of its own and the remaining text in the edit control.
    const std::wstring rest = usage.substr(usage.find(L"\n\n") + 2);
    // The edit control's text has CR LF line ends, so each newline gets a carriage return before
    // comparing.
    std::wstring rest_crlf;
    for (wchar_t c : rest) {
        if (c == L'\n') rest_crlf += L'\r';
        rest_crlf += c;
    }
    // Turns the callback from looking for the warning to closing whatever follows. It is set only
    // after everything has been read, because the window is gone by the time the run returns.
    bool checked = false;
    RECT window_rect{}, first_rect{};
    std::wstring first_line, text;
    bool first_visible = false;
    Boxes later;  // the --keys report that follows, wherever it shows
    // No standard output and no console: the warning has nowhere to go but the screen.
    const ProgramRun run = run_program(
        vesk_exe_path(), {L"--bogus", L"--keys"}, time_limit_ms,
        [&](DWORD pid) {
            if (checked) return later.close_all(pid);
            const HWND w = find_process_window(pid, lx::win::text_window_class, true);
            if (w == nullptr) {
                // A message box here is the fault: close it so the run ends and the test says so.
                if (const HWND box = find_message_box(pid)) PostMessageW(box, WM_CLOSE, 0, 0);
                return true;
            }
            const HWND first = GetDlgItem(w, lx::win::text_window_first_line_id);
            const HWND edit = GetDlgItem(w, lx::win::text_window_text_id);
            // An empty edit control counts as not ready; returning here leaves the reading to a
            // later call.
            if (first == nullptr || edit == nullptr || control_text(edit).empty()) return true;  // still being built
            GetWindowRect(w, &window_rect);
            GetWindowRect(first, &first_rect);
            first_visible = IsWindowVisible(first) != 0;
            first_line = control_text(first);
            text = control_text(edit);
            checked = true;
            // Goes to the edit control, not to the window around it, so Esc has to work from
            // inside the text.
            PostMessageW(edit, WM_KEYDOWN, VK_ESCAPE, 0);  // Esc closes it, as it would a box
            return true;
        },
        StandardOutput::none);
    ASSERT_TRUE(run.started);
    EXPECT_FALSE(run.timed_out) << "the window was never found or never closed";
    EXPECT_EQ(run.exit_code, 0u);
    ASSERT_TRUE(checked) << "no text window: the warning was shown some other way";
    EXPECT_TRUE(inside(window_rect, work));
    EXPECT_TRUE(inside(first_rect, window_rect));
    EXPECT_TRUE(first_visible);
    EXPECT_EQ(first_line, L"알 수 없는 옵션: --bogus");
    EXPECT_EQ(text, rest_crlf);
}

// NUL is a valid output handle but a character device, as a console is, so the file type alone
// cannot tell them apart. Nothing can be read back from it; the test rests on the exit code and on
// no window appearing.
TEST(Entry, AReportSentToTheNullDeviceIsWrittenThereAndNoBoxWaits) {
    for (const wchar_t* mode : {L"--keys", L"--help", L"--system-info"}) {
        Boxes boxes;
        const ProgramRun run = run_program(
            vesk_exe_path(), {mode}, time_limit_ms, [&](DWORD pid) { return boxes.close_all(pid); },
            StandardOutput::null_device);
        ASSERT_TRUE(run.started);
        EXPECT_FALSE(run.timed_out);
        EXPECT_EQ(run.exit_code, 0u);
        EXPECT_EQ(boxes.seen, 0) << lx::core::to_utf8(mode) << ": the report went to the screen, not to NUL";
    }
}

TEST(Entry, ATimingCsvHeldByAnotherProgramIsNamedOnTheErrorOutput) {
    const std::wstring csv = lx::test::temp_path(L"vesk_entry_held.csv");
    const std::string before = "image,loader,com,window,open,d2d,bitmap,present,total\r\n";
    ASSERT_TRUE(lx::test::write_file(csv, std::string_view(before)));
    // Another program holds it open and shares nothing.
    const HANDLE held = CreateFileW(csv.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const ProgramRun run =
        run_vesk({L"--no-settings", L"--exit-after-first-frame", L"--timing-csv", csv,
                  lx::win::testing::fixture_path(L"wide.jpg")});
    // Must come before file_bytes below, since the handle would shut out the test's own read as
    // well.
    CloseHandle(held);
    ASSERT_TRUE(run.started);
    EXPECT_FALSE(run.timed_out);
    // A measurement that cannot be saved is reported but does not make the run a failure.
    EXPECT_EQ(run.exit_code, 0u);
    EXPECT_NE(run.output.find("CSV 에 덧붙이지 못했다: " + lx::core::to_utf8(csv) + "\n"), std::string::npos)
        << run.output;
    // The header line must be intact, with nothing added or cut.
    EXPECT_EQ(lx::test::file_bytes(csv), before);
    DeleteFileW(csv.c_str());
}

TEST(Entry, SummarizingAPictureSaysItIsNoCsvAndShowsNoneOfItsBytes) {
    const std::wstring photo = lx::win::testing::fixture_path(L"wide.jpg");
    const std::string bytes = lx::test::file_bytes(photo);
    // Guards the search for the first four bytes: an empty string is found in any text, at
    // position 0.
    ASSERT_GT(bytes.size(), 16u);
    const ProgramRun run = run_vesk({L"--summarize", photo});
    ASSERT_TRUE(run.started);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_code, 0u);
    EXPECT_EQ(run.output.rfind("CSV 가 아니다.", 0), 0u) << run.output;
    // JFIF is the readable marker near the start of many JPEG files, so it would betray a quoted
    // first line.
    EXPECT_EQ(run.output.find("JFIF"), std::string::npos);
    EXPECT_EQ(run.output.find(bytes.substr(0, 4)), std::string::npos) << "the file's first bytes are in the report";
}

}  // namespace
}  // namespace lx::test
