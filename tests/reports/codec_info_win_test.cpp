// The codec report against the decoders Wine installs and a probe of real files.

#include "src/reports/codec_info_win.h"

#include "lx/core/text/utf8.h"
#include "tests/win/wic_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lx::reports {
namespace {

using lx::win::testing::fixture_path;
using lx::win::testing::WicTest;

// Adds nothing to WicTest; the tests below get their `factory` from it.
class CodecInfo : public WicTest {};

// The comparison is exact, so the extension must be written as the entries hold it: lower case and
// without a dot.
bool claims(const std::vector<DecoderEntry>& decoders, const std::wstring& extension) {
    return std::any_of(decoders.begin(), decoders.end(), [&](const DecoderEntry& d) {
        return std::find(d.extensions.begin(), d.extensions.end(), extension) != d.extensions.end();
    });
}

TEST_F(CodecInfo, ListsTheInstalledDecoders) {
    const std::vector<DecoderEntry> decoders = installed_decoders(factory.Get());
    ASSERT_FALSE(decoders.empty());
    for (const wchar_t* extension : {L"png", L"gif", L"bmp", L"dib"}) EXPECT_TRUE(claims(decoders, extension)) << extension;
    for (const DecoderEntry& d : decoders) {
        // A separator left inside an entry would mean that a list was not split completely.
        for (const std::wstring& e : d.extensions) EXPECT_EQ(e.find_first_of(L",; "), std::wstring::npos) << d.name.size();
    }
    // Wine separates its extension lists with ";" where Windows uses ",": each extension is still
    // one of the decoder's, and the row's first extension finds the decoder.
    for (const wchar_t* extension : {L"jpg", L"jpeg", L"jfif", L"tif", L"tiff"})
        EXPECT_TRUE(claims(decoders, extension)) << extension;
    const std::wstring text = lx::core::from_utf8(codec_report(decoders, ProbeResult{}));
    // The line a row shows when no decoder claims any of its extensions.
    const std::wstring unclaimed = L"    등록된 디코더: 없음\n";
    for (const wchar_t* row : {L"  JPEG (", L"  PNG (", L"  GIF (", L"  BMP (", L"  TIFF ("}) {
        const std::size_t at = text.find(row);
        ASSERT_NE(at, std::wstring::npos) << row;
        // Searching from the row's heading onward finds that row's own decoder line, not the one
        // of an earlier format.
        const std::size_t line = text.find(L"    등록된 디코더: ", at);
        // Stop here on a miss: compare throws std::out_of_range when its start is npos.
        ASSERT_NE(line, std::wstring::npos) << row;
        EXPECT_NE(text.compare(line, unclaimed.size(), unclaimed), 0) << row;
    }
    if (lx::win::testing::running_on_wine()) {  // Wine has no WebP codec
        EXPECT_NE(text.find(L"  WebP (webp)\n    목록에 담는가: 예\n    코덱 출처: Store 확장 \"WebP Image Extensions\"\n" +
                            unclaimed),
                  std::wstring::npos);
    }
    for (const DecoderEntry& d : decoders) {
        EXPECT_FALSE(d.name.empty());
        for (const std::wstring& e : d.extensions) {
            EXPECT_EQ(e.find(L'.'), std::wstring::npos);
            EXPECT_TRUE(std::none_of(e.begin(), e.end(), [](wchar_t c) { return c >= L'A' && c <= L'Z'; }));
        }
    }
    // A null factory gives an empty list instead of an error.
    EXPECT_TRUE(installed_decoders(nullptr).empty());
}

TEST_F(CodecInfo, ProbesAFileThroughTheDecodeChain) {
    const std::wstring jpeg = fixture_path(L"wide.jpg");
    const std::wstring text = lx::core::from_utf8(codec_info_report(factory.Get(), jpeg));
    // The heading, the judged format and the 1200×800 size must follow each other directly, so one
    // search checks both their text and their order.
    EXPECT_NE(text.find(L"  " + jpeg + L"\n    형식 판단: JPEG\n    결과: 열렸다 (1200×800)\n"), std::wstring::npos);
    EXPECT_NE(text.find(L"    등록된 디코더: "), std::wstring::npos);

    // A probe that cannot open its file still returns a result: `opened` stays false and `result`
    // holds a failing HRESULT.
    const ProbeResult missing = probe_file(factory.Get(), fixture_path(L"none.webp"));
    EXPECT_FALSE(missing.opened);
    EXPECT_TRUE(FAILED(missing.result));

    // E_POINTER is 0x80004003, the code the report prints for the same null factory at the end of
    // this test.
    const ProbeResult without_factory = probe_file(nullptr, jpeg);
    EXPECT_EQ(without_factory.result, E_POINTER);
    const std::wstring bare = lx::core::from_utf8(codec_info_report(nullptr, jpeg));
    // With no decoders nothing stands between the blank line after the count and the one before
    // the next heading, hence three line breaks in a row.
    EXPECT_NE(bare.find(L"등록된 디코더 0개\n\n\n실제로 열어 본 결과\n"), std::wstring::npos);
    EXPECT_NE(bare.find(L"    결과: 열지 못했다 (0x80004003)\n"), std::wstring::npos);
}

}  // namespace
}  // namespace lx::reports
