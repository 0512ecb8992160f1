/*
 * Checks how measured files become verdicts and how these become the self-check report and its
 * exit code. The helpers opened and failed build a FileMeasure without touching a file, and a test
 * then changes the few fields it is about. file_checks turns one measure into an ordered list of
 * results; self_check_text groups the results of many files, counts them and adds the checks that
 * only a person can answer. self_check_exit_code is given the same target and files, so the tests
 * can hold the printed verdict against the exit code.
 */
#include "src/reports/self_check_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lx::reports {
namespace {

bool contains(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }

// A file that opened at `w` x `h`, 8 bits, upright, one page, no EXIF.
FileMeasure opened(const wchar_t* name, std::int32_t w = 64, std::int32_t h = 48) {
    // `content` is left alone, so the format comes from the extension until a test sets it. The
    // 2048 bytes and 12.5 ms return in the per-file lines as "2 KB" and "12.5 ms".
    FileMeasure m;
    m.path = std::wstring(L"C:\\pics\\") + name;
    m.file_size = 2048;
    m.opened = true;
    m.source_size = {w, h};
    m.decoded_size = {w, h};
    m.page_count = 1;
    m.decode_ms = 12.5;
    return m;
}

// `opened` keeps its default of false. The code is taken as unsigned so that HRESULT values can be
// written in hex, and the 100 bytes print as "100 B".
FileMeasure failed(const wchar_t* name, std::uint32_t code) {
    FileMeasure m;
    m.path = std::wstring(L"C:\\pics\\") + name;
    m.file_size = 100;
    m.result = static_cast<std::int32_t>(code);
    return m;
}

// One expected result without its file name, which expect_checks derives from the path.
struct Expected { std::wstring label; Verdict verdict; std::wstring text; };

// Compares the whole list, so a missing, extra or misplaced check fails as well as a wrong text.
void expect_checks(const FileMeasure& m, const std::vector<Expected>& expected) {
    const std::vector<CheckResult> checks = file_checks(m);
    // Must stop the helper on a mismatch, since the loop indexes both lists by the same `i`.
    ASSERT_EQ(checks.size(), expected.size()) << m.path.size();
    for (std::size_t i = 0; i < checks.size(); ++i) {
        // The prefix "C:\pics\" is 8 characters long, so only measures from the two helpers above
        // fit here.
        EXPECT_EQ(checks[i].file_name, m.path.substr(8));
        EXPECT_EQ(checks[i].label, expected[i].label) << i;
        EXPECT_EQ(checks[i].verdict, expected[i].verdict) << i;
        EXPECT_EQ(checks[i].text, expected[i].text) << i;
    }
}

TEST(SelfCheck, FilesThatDidNotOpenOrAreNoPictures) {
    // The measure says the file opened, but an extension outside the table ends the checks after
    // this one result.
    expect_checks(opened(L"notes.txt"), {{L"열림", Verdict::not_applicable, L"목록에 담지 않는 형식이다"}});
    // A format that Windows always has a codec for counts as a failure when it does not open.
    expect_checks(failed(L"cut.jpg", 0x88982F61u),
                  {{L"열림", Verdict::fail, L"Windows 가 늘 갖고 있는 형식인데 열지 못했다 (0x88982F61)"}});
    // A format that needs a Store extension is never held against the program here: 0x88982F50 is
    // reported as a missing codec, and another code as a codec that refused the file. Both are not
    // applicable.
    expect_checks(failed(L"a.webp", 0x88982F50u),
                  {{L"열림", Verdict::not_applicable, L"WebP 코덱이 이 PC 에 없다. WebP Image Extensions 을 설치하면 열린다"}});
    expect_checks(failed(L"a.webp", 0x80004005u),
                  {{L"열림", Verdict::not_applicable,
                    L"WebP 코덱은 있는데 이 파일을 받지 않았다 (0x80004005). --codec-info 에 그 파일 경로를 주면 더 볼 수 있다"}});
    // An empty file has nothing to open, and no codec is to blame.
    FileMeasure empty = failed(L"empty.jpg", 0x80070026u);
    // By its name this is a built-in format and would fail like cut.jpg; being empty takes
    // precedence.
    empty.file_size = 0;
    expect_checks(empty, {{L"열림", Verdict::not_applicable, L"빈 파일이다 (0 바이트). 열 그림이 없다"}});
    // A picture refused as too large was never handed to a codec: no built-in codec failed.
    FileMeasure huge = failed(L"huge.png", 0x88982F51u);
    // The size in the message comes from `stated`, because nothing was decoded.
    huge.stated = {40000, 40000};
    expect_checks(huge, {{L"열림", Verdict::not_applicable,
                          L"그림이 너무 커서(40000×40000) 코덱에 넘기지 않았다. 다 풀면 비트맵 하나의 한도(4 GB)나 "
                          L"남은 메모리를 넘는다"}});
}

// What a file is, the report tells by its first bytes, and says when the name disagrees.
TEST(SelfCheck, FormatByTheFirstBytes) {
    FileMeasure png = opened(L"png-named.jpg");
    png.content = lx::core::FormatFamily::png;
    // Guards the [0] below, which would be undefined on an empty list.
    ASSERT_FALSE(file_checks(png).empty());
    EXPECT_EQ(file_checks(png)[0].text, L"PNG · 64×48 · 확장자는 .jpg 인데 내용은 PNG 다");
    FileMeasure honest = opened(L"photo.jpg");
    honest.content = lx::core::FormatFamily::jpeg;
    EXPECT_EQ(file_checks(honest)[0].text, L"JPEG · 64×48");
    FileMeasure dng = opened(L"shot.dng");
    // A .dng with TIFF bytes stays camera RAW and gets no note about its name.
    dng.content = lx::core::FormatFamily::tiff;
    EXPECT_EQ(file_checks(dng)[0].text, L"카메라 RAW · 64×48");
    // The "통과 2" on each line counts the opening and the decoded size. The capture check is not
    // applicable to these files and is not shown.
    EXPECT_TRUE(contains(self_check_text(L"C:\\pics", SelfCheckTarget::folder, {honest, png}),
                         L"\n[파일별]\n  photo.jpg                   64×48        2 KB  8bit     12.5 ms  통과 2\n"
                         L"  png-named.jpg               64×48        2 KB  8bit     12.5 ms  통과 2 · 확장자는 .jpg 인데 "
                         L"내용은 PNG 다\n"));

    // Not opened: the codec that is missing is the one for what the bytes are.
    FileMeasure webp = failed(L"webp-named.png", 0x88982F50u);
    // By its name this would be a failed built-in format. The bytes say WebP, so the result
    // becomes not applicable and the missing extension is named.
    webp.content = lx::core::FormatFamily::webp;
    expect_checks(webp, {{L"열림", Verdict::not_applicable,
                          L"WebP 코덱이 이 PC 에 없다. WebP Image Extensions 을 설치하면 열린다 · 확장자는 .png 인데 "
                          L"내용은 WebP 다"}});
    FileMeasure text = failed(L"text-named.jpg", 0x88982F50u);
    // Bytes of no known format leave the name to decide, so this still fails as a JPEG, with a
    // note about the mismatch.
    text.content = lx::core::FormatFamily::none;
    expect_checks(text, {{L"열림", Verdict::fail,
                          L"Windows 가 늘 갖고 있는 형식인데 열지 못했다 (0x88982F50) · 확장자는 .jpg 인데 처음 바이트가 "
                          L"JPEG 의 것이 아니다"}});
}

TEST(SelfCheck, OpenedFilesInOrder) {
    FileMeasure deep = opened(L"deep.png");
    // A 16-bit source with `wide_pixels` unset means that the chain dropped to 8 bits on the way,
    // which is a failure. The profile only asks a person to look.
    deep.bit_depth = 16;
    deep.has_profile = true;
    expect_checks(deep, {
        {L"열림", Verdict::pass, L"PNG · 64×48"},
        {L"16bit 사슬", Verdict::fail,
         L"원본이 16bit 인데 사슬이 중간에서 8bit 로 내려갔다. --color off 와 견줘 색 변환 쪽인지 축소 쪽인지 가른다"},
        {L"디코딩 크기", Verdict::pass, L"64×48"},
        {L"촬영 정보", Verdict::not_applicable, L"컨테이너가 TIFF 가 아니라 우리 파서가 덮지 못한다"},
        {L"색 프로파일", Verdict::look,
         L"프로파일이 붙어 있어 색 관리 경로를 지나간다. --color off 와 번갈아 보며 색이 옅지 않은지 본다"},
    });
    // The same file passes the second check once its pixels stayed wide to the end.
    deep.wide_pixels = true;
    EXPECT_EQ(file_checks(deep)[1].verdict, Verdict::pass);
    EXPECT_EQ(file_checks(deep)[1].text, L"원본 16bit · 축소와 색 변환을 16bit 위에서 마쳤다");

    FileMeasure turned = opened(L"turned.jpg", 4000, 3000);
    // Orientation 6 swaps the sides, so the stored 4000×3000 must stand as 3000×4000 on the
    // screen. The decoded size is compared with the source before turning, and half of it fails.
    turned.orientation = 6;
    turned.capture_status = 2;
    turned.decoded_size = {2000, 1500};
    expect_checks(turned, {
        {L"열림", Verdict::pass, L"JPEG · 4000×3000"},
        {L"디코딩 크기", Verdict::fail, L"원본 4000×3000 를 요구했는데 2000×1500 를 받았다"},
        {L"방향", Verdict::look, L"EXIF 방향 6 · 화면에는 3000×4000 로 서야 한다"},
        {L"촬영 정보", Verdict::pass, L"읽었다"},
    });

    FileMeasure pages = opened(L"pages.tif");
    // More than one page adds a check for a person. Capture status 1 means EXIF is present but was
    // not read, 2 that it was read, and the default that there is none.
    pages.page_count = 3;
    pages.capture_status = 1;
    expect_checks(pages, {
        {L"열림", Verdict::pass, L"TIFF · 64×48"},
        {L"디코딩 크기", Verdict::pass, L"64×48"},
        {L"여러 장", Verdict::look,
         L"3 장이 들어 있다. Ctrl+PageDown 으로 넘겨 장마다 다른 그림이 나오는지, 마지막 장에서 더 넘어가지 않는지 본다"},
        {L"촬영 정보", Verdict::look,
         L"EXIF 자리는 있는데 읽지 못했다. 우리 파서가 놓쳤을 수 있으니 개발 머신의 exiftool 로 같은 파일을 본다"},
    });
}

TEST(SelfCheck, GifFrameCountsAndRawPreviews) {
    // The frame count passes when the parser and the codec agree, whatever the number. `playable`
    // only chooses the end of the text, and the mismatch text leaves it out.
    struct Case { std::int32_t own, codec; bool playable; Verdict verdict; std::wstring text; } cases[] = {
        {5, 5, true, Verdict::pass, L"우리 파서와 코덱이 모두 5 장으로 본다 · 재생 대상이다"},
        {1, 1, false, Verdict::pass, L"우리 파서와 코덱이 모두 1 장으로 본다 · 재생 대상이 아니다"},
        {5, 4, true, Verdict::fail, L"우리 파서는 5 장, 코덱은 4 장으로 본다"},
    };
    for (const auto& c : cases) {
        FileMeasure gif = opened(L"anim.gif");
        gif.gif_frames = c.own;
        gif.page_count = c.codec;
        gif.gif_playable = c.playable;
        const std::vector<CheckResult> checks = file_checks(gif);
        ASSERT_EQ(checks.size(), 4u);  // opened, size, frames, capture: a GIF is never "several pages"
        EXPECT_EQ(checks[2].label, L"프레임 수");
        EXPECT_EQ(checks[2].verdict, c.verdict);
        EXPECT_EQ(checks[2].text, c.text);
    }

    // A RAW file opened from its embedded preview passes. Without one the extension decides: .cr3
    // is not applicable, while .dng fails.
    struct Raw { const wchar_t* name; bool preview; Verdict verdict; } raws[] = {
        {L"a.nef", true, Verdict::pass}, {L"a.cr3", false, Verdict::not_applicable}, {L"a.dng", false, Verdict::fail}};
    for (const auto& r : raws) {
        FileMeasure raw = opened(r.name);
        raw.raw_preview = r.preview;
        const std::vector<CheckResult> checks = file_checks(raw);
        ASSERT_GE(checks.size(), 2u);
        EXPECT_EQ(checks[1].label, L"RAW 프리뷰");
        EXPECT_EQ(checks[1].verdict, r.verdict) << r.name;
    }
}

TEST(SelfCheck, ReportGroupsAndCounts) {
    std::vector<FileMeasure> files = {opened(L"a.jpg"), opened(L"b.jpg"), opened(L"notes.txt"),
                                      failed(L"cut.png", 0x88982F61u)};
    // Equal results are merged: the missing capture data of both JPEG files is one entry with the
    // names beneath it, while a result of a single file carries its name on the same line.
    const std::wstring text = self_check_text(L"C:\\pics", SelfCheckTarget::folder, files);
    // a.jpg, b.jpg: opened + size pass, capture n/a; notes.txt n/a; cut.png fail; 12 for a person.
    EXPECT_TRUE(text.starts_with(L"대상 폴더: C:\\pics\n=== 자동 확인 보고서 ===\n"
                                 L"파일 4 개 · 통과 4 · 실패 1 · 사람이 봐야 함 12 · 해당 없음 3\n\n[실패 1]\n"
                                 L"  cut.png · 열림\n      Windows 가 늘 갖고 있는 형식인데 열지 못했다 (0x88982F61)\n"
                                 L"\n[파일에서 사람이 봐야 하는 것]\n  없다.\n\n[해당 없음]\n"
                                 L"  촬영 정보 · 2 개 파일 — EXIF 자리가 없는 파일이라 우리 파서가 할 일이 없다\n"
                                 L"      a.jpg, b.jpg\n"
                                 L"  notes.txt · 열림 — 목록에 담지 않는 형식이다\n"))
        << text.substr(0, 600).size();
    EXPECT_TRUE(contains(text, L"\n[파일별]\n  a.jpg                       64×48        2 KB  8bit     12.5 ms  통과 2\n"));
    // A file of an unlisted format shows its size and the reason, but no dimensions or decode
    // time.
    EXPECT_TRUE(contains(text, L"  notes.txt                    2 KB  목록에 담지 않는 형식\n"));
    EXPECT_TRUE(contains(text, L"  cut.png                     100 B  열지 못함\n"));
    EXPECT_TRUE(contains(text, L"\n[사람만 답할 수 있는 것]\n  - 유휴 CPU\n"));

    // The same label and text in several files form one group of the files a person must look at.
    FileMeasure one = opened(L"p1.tif");
    FileMeasure two = opened(L"p2.tif");
    // Three pages in each file give the same label and text, which is what lets the two results
    // merge.
    one.page_count = two.page_count = 3;
    const std::wstring grouped = self_check_text(L"C:\\pics", SelfCheckTarget::folder, {one, two});
    EXPECT_TRUE(contains(grouped, L"[파일에서 사람이 봐야 하는 것]\n  여러 장 · 2 개 파일\n      3 장이"));
    EXPECT_TRUE(contains(grouped, L"않는지 본다\n      p1.tif, p2.tif\n\n[해당 없음]"));
}

TEST(SelfCheck, EmptyAndMissingTargets) {
    const std::wstring empty = self_check_text(L"C:\\empty", SelfCheckTarget::folder, {});
    // An empty folder still prints each heading, with "없다." under the groups that have nothing in
    // them. The 12 results for a person do not depend on the files.
    EXPECT_TRUE(empty.starts_with(L"대상 폴더: C:\\empty\n폴더에 파일이 없다.\n=== 자동 확인 보고서 ===\n"
                                  L"파일 0 개 · 통과 0 · 실패 0 · 사람이 봐야 함 12 · 해당 없음 0\n"
                                  L"  판정: **확인한 그림이 없다.** 폴더에 이 프로그램이 여는 그림 파일이 없다\n\n[실패 0]\n  없다.\n"
                                  L"\n[파일에서 사람이 봐야 하는 것]\n  없다.\n\n[해당 없음]\n  없다.\n"
                                  L"\n[파일별]\n\n[사람만 답할 수 있는 것]\n"));
    const std::wstring missing = self_check_text(L"C:\\nope", SelfCheckTarget::missing, {});
    EXPECT_TRUE(missing.starts_with(L"대상 폴더: C:\\nope\n그 경로에는 폴더도 파일도 없다. 경로를 확인한다.\n"));

    // Nothing checked is no pass: the verdict says so beneath the counts, and the run fails.
    struct Case { SelfCheckTarget target; std::vector<FileMeasure> files; const wchar_t* verdict; } cases[] = {
        {SelfCheckTarget::folder, {}, L"폴더에 이 프로그램이 여는 그림 파일이 없다"},
        {SelfCheckTarget::folder, {opened(L"notes.txt")}, L"폴더에 이 프로그램이 여는 그림 파일이 없다"},
        {SelfCheckTarget::file, {opened(L"notes.txt")}, L"그 파일은 이 프로그램이 여는 그림 형식이 아니다"},
        {SelfCheckTarget::missing, {}, L"그 경로에는 폴더도 파일도 없다"},
    };
    for (const auto& c : cases) {
        const std::wstring text = self_check_text(L"C:\\x", c.target, c.files);
        // An unlisted file yields exactly one result that is not applicable, so this count equals
        // the number of files in each case.
        EXPECT_TRUE(contains(text, L" · 해당 없음 " + std::to_wstring(c.files.size()) +
                                       L"\n  판정: **확인한 그림이 없다.** " + c.verdict + L"\n\n[실패 0]\n"))
            << c.verdict;
        EXPECT_EQ(self_check_exit_code(c.target, c.files), 1) << c.verdict;
    }
    // A run that checked a picture keeps its counts as its verdict, even when it opened nothing.
    const std::vector<FileMeasure> cut = {failed(L"cut.png", 0x88982F61u), opened(L"notes.txt")};
    EXPECT_FALSE(contains(self_check_text(L"C:\\pics", SelfCheckTarget::folder, cut), L"판정:"));
    EXPECT_EQ(self_check_exit_code(SelfCheckTarget::folder, cut), 0);
    EXPECT_EQ(self_check_exit_code(SelfCheckTarget::file, {opened(L"a.jpg")}), 0);
}

TEST(SelfCheck, ProgramWideChecksNameWhatTheProjectHas) {
    const std::vector<CheckResult> checks = human_only_checks();
    // The expected texts above repeat this 12, so adding or removing such a check means changing
    // them too.
    ASSERT_EQ(checks.size(), 12u);
    for (const CheckResult& c : checks) {
        EXPECT_EQ(c.verdict, Verdict::look);
        // These results belong to the program and not to a file, so they carry no file name.
        EXPECT_TRUE(c.file_name.empty());
        EXPECT_FALSE(contains(c.text, L".ps1")) << c.label.size();
    }
    // Found by its position, so reordering the list breaks this line.
    EXPECT_TRUE(contains(checks[3].text, L"--timing"));
    const std::wstring text = self_check_text(L"C:\\x", SelfCheckTarget::folder, {});
    EXPECT_FALSE(contains(text, L".ps1"));
    EXPECT_FALSE(contains(text, L"exif-probe"));
}

TEST(SelfCheck, FormatLineCutsAt255) {
    const std::wstring long_name(300, L'가');
    // Of the 300 letters the first 255 remain, and the "!" after them is lost as well. The cut
    // text is returned instead of an error.
    EXPECT_EQ(format_line(L"%ls!", long_name.c_str()), long_name.substr(0, 255));
    EXPECT_EQ(format_line(L"%d×%d", 3000, 4000), L"3000×4000");
    // %08lX reads an unsigned long, hence the `ul` suffix on the argument.
    EXPECT_EQ(format_line(L"(0x%08lX)", 0x80004005ul), L"(0x80004005)");
}

}  // namespace
}  // namespace lx::reports
