/*
 * Pins the wording and the choices of the codec report with hand-made data, so it needs no
 * installed codec and no picture file. A shared decoder list goes into format_row for single rows
 * and into codec_report for the whole text, which comes back as UTF-8 and is widened before it is
 * searched. A ProbeResult left at its defaults stands for a report without a path. The probe
 * helper fills one in, and its path, result code and first-byte content then decide which lines
 * the probe section gets.
 */
#include "src/reports/codec_report.h"

#include "lx/core/text/utf8.h"

#include <gtest/gtest.h>

namespace lx::reports {
namespace {

using lx::core::FormatFamily;
using lx::core::format_info;
using lx::core::from_utf8;

// The JPEG row starts with jpg, which both the first and the last entry claim, so this list shows
// which one wins. The entry without extensions must appear in the decoder list and match no
// format.
const std::vector<DecoderEntry> decoders = {
    {L"WIC JPEG Decoder", {L"jpeg", L"jpe", L"jpg", L"jfif"}},
    {L"Nameless", {}},
    {L"WebP Decoder", {L"webp"}},
    {L"Other JPEG", {L"jpg"}},
};

bool contains(const std::wstring& text, const std::wstring& part) { return text.find(part) != std::wstring::npos; }
// The size test comes first because the subtraction would wrap around for a tail longer than the
// text.
bool ends_with(const std::wstring& text, const std::wstring& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Pieces are cut at commas and semicolons, trimmed of spaces and tabs and put in lower case. What
// follows the last dot is kept, so ".tar.gz" gives gz and "..png" gives png. Empty pieces vanish.
TEST(CodecReport, SplitExtensions) {
    struct Case { const wchar_t* in; std::vector<std::wstring> out; } cases[] = {
        {L".JPG, .Jpeg", {L"jpg", L"jpeg"}},
        {L".tar.gz", {L"gz"}},
        {L" , ,..png , ", {L"png"}},
        {L".jpg,.jpeg,.jpe,.jfif", {L"jpg", L"jpeg", L"jpe", L"jfif"}},
        {L"", {}},
        {L"tif", {L"tif"}},
        // Wine's lists: semicolons, and both separators in one list.
        {L".jpeg;.jpg;.jpe;.jfif", {L"jpeg", L"jpg", L"jpe", L"jfif"}},
        {L".tif; .TIFF ;", {L"tif", L"tiff"}},
        {L"\t.bmp;\t.dib,.rle", {L"bmp", L"dib", L"rle"}},
        {L";;,", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(split_extensions(c.in), c.out) << lx::core::to_utf8(c.in);
}

TEST(CodecReport, FormatRows) {
    // The first extension in table order that some decoder claims names the decoder; the first
    // decoder in enumeration order wins.
    EXPECT_EQ(format_row(format_info(FormatFamily::jpeg), decoders),
              L"  JPEG (jpg, jpeg, jpe, jfif)\n    목록에 담는가: 예\n    코덱 출처: Windows 기본\n"
              L"    등록된 디코더: WIC JPEG Decoder\n");
    EXPECT_EQ(format_row(format_info(FormatFamily::webp), decoders),
              L"  WebP (webp)\n    목록에 담는가: 예\n    코덱 출처: Store 확장 \"WebP Image Extensions\"\n"
              L"    등록된 디코더: WebP Decoder\n");
    EXPECT_EQ(format_row(format_info(FormatFamily::webp), {}),
              L"  WebP (webp)\n    목록에 담는가: 예\n    코덱 출처: Store 확장 \"WebP Image Extensions\"\n"
              L"    등록된 디코더: 없음\n");
    // Nobody claims jpg or jpeg here, so the lookup has to go on to the third extension of the
    // row, jpe.
    const std::vector<DecoderEntry> second_only = {{L"JPE only", {L"jpe"}}};
    EXPECT_TRUE(contains(format_row(format_info(FormatFamily::jpeg), second_only), L"    등록된 디코더: JPE only\n"));
    // A local copy, so clearing `listed` does not touch the shared format table.
    lx::core::FormatInfo later = format_info(FormatFamily::jpeg_xl);
    later.listed = false;
    EXPECT_TRUE(contains(format_row(later, {}), L"    목록에 담는가: 아니오 (이후 단계)\n"));
}

TEST(CodecReport, WithoutAPathTheDecoderListMeetsTheClosingText) {
    const std::wstring text = from_utf8(codec_report(decoders, ProbeResult{}));
    // rfind with position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(text.rfind(L"코덱 조사\n\n이 프로그램은 코덱을 자체적으로 갖지 않고 시스템의 것을 쓴다. 그래서 열리는\n"
                         L"형식이 PC 마다 다르다. 아래는 이 PC 의 상태다. (docs/adr/ADR-0007)\n\n지원 형식 표\n\n  JPEG (",
                         0),
              0u);
    EXPECT_TRUE(contains(text, L"    등록된 디코더: 없음\n\n  카메라 RAW (arw, cr2, cr3, nef, dng, orf, raf, rw2)\n"));
    // Decoders keep their enumeration order, and the one without extensions gets no second line.
    const std::wstring list =
        L"등록된 디코더 4개\n\n  WIC JPEG Decoder\n    jpeg, jpe, jpg, jfif\n  Nameless\n  WebP Decoder\n    webp\n"
        L"  Other JPEG\n    jpg\n\n읽는 방법\n\n";
    EXPECT_TRUE(contains(text, list));
    const std::wstring closing = text.substr(text.find(L"읽는 방법\n"));
    // Counts the characters from the closing heading to the end of the report. An edit that
    // changes the length of the closing text must change this number too.
    EXPECT_EQ(closing.size(), 417u);
    EXPECT_TRUE(ends_with(text, L"  어느 경로로 열렸는지 함께 나온다. (docs/adr/ADR-0008)\n"));
    EXPECT_FALSE(contains(text, L"실제로 열어 본 결과"));
    EXPECT_TRUE(contains(from_utf8(codec_report({}, ProbeResult{})), L"등록된 디코더 0개\n\n\n읽는 방법"));
}

// Takes the code as unsigned so that values such as 0x88982F50 can be written directly, then casts
// it to the signed field. `content` keeps its default, so the cases that use this alone are judged
// by the file name.
ProbeResult probe(const wchar_t* path, bool opened, lx::core::PixelSize size, bool raw_preview, std::uint32_t result) {
    ProbeResult p;
    p.probed = true;
    p.path = path;
    p.opened = opened;
    p.size = size;
    p.raw_preview = raw_preview;
    p.result = static_cast<std::int32_t>(result);
    return p;
}

TEST(CodecReport, ProbeSections) {
    // The code picks the reason line: 0x88982F50, 0x80070026 and 0x88982F51 each have one, while
    // 0x80070002 prints only the number. The route line appears for the opened camera RAW files,
    // where `raw_preview` chooses its wording.
    struct Case { ProbeResult probe; std::wstring section; } cases[] = {
        {probe(L"C:\\p\\a.jpg", true, {6000, 4000}, false, 0),
         L"실제로 열어 본 결과\n  C:\\p\\a.jpg\n    형식 판단: JPEG\n    결과: 열렸다 (6000×4000)\n\n읽는 방법"},
        {probe(L"b.NEF", true, {320, 240}, true, 0),
         L"    형식 판단: 카메라 RAW\n    결과: 열렸다 (320×240)\n    경로: 임베디드 프리뷰 (코덱 없이 열렸다)\n\n"},
        {probe(L"b.dng", true, {400, 300}, false, 0),
         L"    결과: 열렸다 (400×300)\n    경로: 시스템 코덱이 센서 값을 풀었다\n\n"},
        {probe(L"c.webp", false, {}, false, 0x88982F50u),
         L"    형식 판단: WebP\n    결과: 열지 못했다 (0x88982F50)\n    이유: 이 형식을 읽을 코덱이 없다\n\n"},
        {probe(L"gone.jpg", false, {}, false, 0x80070002u),
         L"    결과: 열지 못했다 (0x80070002)\n\n읽는 방법"},
        {probe(L"file.xyz", false, {}, false, 0x88982F50u),
         L"  file.xyz\n    형식 판단: 알 수 없음\n"},
        {probe(L"empty.jpg", false, {}, false, 0x80070026u),
         L"    형식 판단: JPEG\n    결과: 열지 못했다 (0x80070026)\n    이유: 빈 파일이다 (0 바이트)\n\n"},
        {probe(L"huge.tif", false, {}, false, 0x88982F51u),
         L"    결과: 열지 못했다 (0x88982F51)\n    이유: 그림이 너무 커서 코덱에 넘기지 않았다. 다 풀면 비트맵 하나의 "
         L"한도(4 GB)나 남은 메모리를 넘는다\n\n"},
    };
    for (const auto& c : cases) {
        const std::wstring text = from_utf8(codec_report(decoders, c.probe));
        EXPECT_TRUE(contains(text, c.section)) << lx::core::to_utf8(c.probe.path);
        // The probe section follows the last decoder entry, whose extension line is jpg, after one
        // blank line.
        EXPECT_TRUE(contains(text, L"    jpg\n\n실제로 열어 본 결과\n")) << lx::core::to_utf8(c.probe.path);
    }
    // A picture opened from a JPEG file says nothing about a road.
    EXPECT_FALSE(contains(from_utf8(codec_report(decoders, cases[0].probe)), L"경로:"));

    // The format is judged by the first bytes, and a name that disagrees is named.
    struct Judged { const wchar_t* path; lx::core::FileContent content; std::wstring line; } judged[] = {
        {L"png-named.jpg", FormatFamily::png, L"    형식 판단: PNG (처음 바이트로 본 것. 확장자 .jpg 와 다르다)\n"},
        {L"text-named.jpg", FormatFamily::none,
         L"    형식 판단: 알 수 없음 (확장자는 .jpg 인데 처음 바이트가 JPEG 의 것이 아니다)\n"},
        {L"a.jpg", FormatFamily::jpeg, L"    형식 판단: JPEG\n"},
        {L"b.dng", FormatFamily::tiff, L"    형식 판단: 카메라 RAW\n"},
        {L"x.xyz", FormatFamily::png, L"    형식 판단: PNG\n"},
    };
    for (const auto& j : judged) {
        // The open state and the size are the same for each case, so only the path and the content
        // can change the judged line.
        ProbeResult p = probe(j.path, true, {8, 8}, false, 0);
        p.content = j.content;
        EXPECT_TRUE(contains(from_utf8(codec_report(decoders, p)), j.line)) << lx::core::to_utf8(j.path);
    }
}

}  // namespace
}  // namespace lx::reports
