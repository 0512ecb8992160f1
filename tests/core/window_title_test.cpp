#include "lx/core/text/window_title.h"

#include <gtest/gtest.h>

namespace lx::core {
namespace {

// The common case of a 6000 × 4000 picture at 16 %; tests change single fields from there.
TitleFields shown(const wchar_t* name, std::int32_t position, std::int32_t count) {
    TitleFields f;
    f.file_name = name;
    f.position = position;
    f.count = count;
    f.picture_size = {6000, 4000};
    f.scale = 0.16f;
    return f;
}

TEST(WindowTitle, Texts) {
    TitleFields nothing;
    TitleFields nothing_slideshow;
    nothing_slideshow.slideshow = true;
    TitleFields alone = shown(L"sunset.jpg", 1, 1);
    TitleFields tiny = shown(L"a.png", 2, 3);
    // 0.4 % would round to 0, so the title shows at least 1 %.
    tiny.scale = 0.004f;
    TitleFields failed = shown(L"broken.jpg", 4, 10);
    failed.failed = true;
    // Copied after the failed flag is set, so the drawing error comes on top of the failure.
    TitleFields failed_drawing = failed;
    failed_drawing.render_failed = true;
    // The code does not fit a positive 32-bit integer and is stored as a negative one; the title
    // has to print it as eight unsigned hex digits.
    failed_drawing.render_error = static_cast<std::int32_t>(0x88990001u);
    TitleFields scan;
    scan.file_name = L"scan.tif";
    scan.position = 5;
    scan.count = 10;
    scan.picture_size = {2000, 3000};
    scan.scale = 0.2133f;
    // Pages count from 0 here and from 1 in the title, so page 1 of 3 reads 2/3.
    scan.page = 1;
    scan.page_count = 3;
    scan.slideshow = true;
    TitleFields raw = shown(L"IMG_1.CR2", 2, 2);
    raw.scale = 1.0f;
    raw.raw_preview = true;
    raw.page = 0;
    raw.page_count = 2;
    TitleFields camera = shown(L"DSC_0001.JPG", 7, 30);
    camera.embedded_preview = true;
    TitleFields one_page = shown(L"x.jpg", 1, 2);
    // A single page adds no page part.
    one_page.page_count = 1;
    TitleFields kept = shown(L"burst_02.jpg", 2, 8);
    kept.scale = 1.0f;
    kept.view_kept = true;
    TitleFields kept_failed = failed;
    kept_failed.view_kept = true;
    TitleFields deleted = shown(L"sunset.jpg", 3, 9);
    // After a deletion the count is what remains, so the title says 9 are left and drops the
    // position.
    deleted.deleted = true;
    TitleFields deleted_failed = failed;
    // Deletion wins over failure for the prefix, but size and scale stay out because the picture
    // never opened.
    deleted_failed.deleted = true;
    TitleFields unreadable = shown(L"sunset.jpg", 3, 10);
    unreadable.folder_unreadable = true;
    TitleFields nothing_unreadable;
    nothing_unreadable.folder_unreadable = true;
    TitleFields pair = shown(L"IMG_1.JPG", 1, 9);
    pair.raw_pair = true;
    TitleFields pair_coming = pair;
    // While loading, a note takes the place of size and scale.
    pair_coming.loading = true;
    TitleFields pair_failed = pair;
    pair_failed.failed = true;

    // The fields are held by reference, so the named ones must outlive the table; the temporary
    // made in the third row lives as long as the array does.
    struct Case { const TitleFields& fields; const wchar_t* title; } cases[] = {
        {nothing, L"뵹 Vesk"},
        {nothing_slideshow, L"▶ 뵹 Vesk"},
        {shown(L"sunset.jpg", 3, 10), L"3/10 — sunset.jpg — 6000×4000 — 16% — 뵹 Vesk"},
        {alone, L"sunset.jpg — 6000×4000 — 16% — 뵹 Vesk"},
        {tiny, L"2/3 — a.png — 6000×4000 — 1% — 뵹 Vesk"},
        {failed, L"열 수 없음: 4/10 — broken.jpg — 뵹 Vesk"},
        {failed_drawing, L"열 수 없음: 4/10 — broken.jpg — 뵹 Vesk [그리기 오류 0x88990001]"},
        {scan, L"▶ 5/10 — scan.tif — 2000×3000 — 21% — 페이지 2/3 — 뵹 Vesk"},
        {raw, L"2/2 — IMG_1.CR2 — 6000×4000 — 100% — RAW 프리뷰 — 페이지 1/2 — 뵹 Vesk"},
        {camera, L"7/30 — DSC_0001.JPG — 6000×4000 — 16% — 미리 보기 — 뵹 Vesk"},
        {one_page, L"1/2 — x.jpg — 6000×4000 — 16% — 뵹 Vesk"},
        {kept, L"2/8 — burst_02.jpg — 6000×4000 — 100% — 보기 유지 — 뵹 Vesk"},
        {kept_failed, L"열 수 없음: 4/10 — broken.jpg — 뵹 Vesk"},
        {deleted, L"삭제됨 (9장 남음): sunset.jpg — 6000×4000 — 16% — 뵹 Vesk"},
        {deleted_failed, L"삭제됨 (10장 남음): broken.jpg — 뵹 Vesk"},
        {unreadable, L"3/10 — sunset.jpg — 6000×4000 — 16% — 폴더를 읽을 수 없음 — 뵹 Vesk"},
        {nothing_unreadable, L"폴더를 읽을 수 없음 — 뵹 Vesk"},
        {pair, L"1/9 — IMG_1.JPG (RAW+JPEG) — 6000×4000 — 16% — 뵹 Vesk"},
        {pair_coming, L"1/9 — IMG_1.JPG (RAW+JPEG) — 불러오는 중 — 뵹 Vesk"},
        {pair_failed, L"열 수 없음: 1/9 — IMG_1.JPG (RAW+JPEG) — 뵹 Vesk"},
    };
    for (const auto& c : cases) EXPECT_EQ(build_title(c.fields), c.title);
}

TEST(WindowTitle, IdentityTexts) {
    const std::wstring about = build_about_text();
    // rfind with position 0 can match only at the start, which makes this a prefix check.
    EXPECT_EQ(about.rfind(L"프로그램 이름: 뵹 (Vesk)\n프로그램 버전: 1.0\n카피라이트: ", 0), 0u);
    // Exactly one empty line, between the copyright line and the description at the end.
    EXPECT_EQ(about.find(L"\n\n"), about.rfind(L"\n\n"));
    const std::wstring tail = L"\n\n사진을 즉시 열어 뵹뵹 넘겨 보는 뷰어.\n";
    // Stops here if the text is too short, since the unsigned subtraction below would wrap around.
    ASSERT_GT(about.size(), tail.size());
    EXPECT_EQ(about.substr(about.size() - tail.size()), tail);
    EXPECT_EQ(about_menu_text(), L"뵹 정보(&A)...");

    const std::wstring copyright = about.substr(about.find(L"카피라이트: ") + 7,
                                                about.size() - tail.size() - (about.find(L"카피라이트: ") + 7));
    EXPECT_FALSE(copyright.empty());
    EXPECT_EQ(copyright.find(L'\n'), std::wstring::npos);
    EXPECT_EQ(build_version_line(), L"뵹 1.0 · " + copyright);
}

}  // namespace
}  // namespace lx::core
