/*
 * Pins down the Korean messages shown when a picture cannot be loaded. The path runs from
 * load_error_kind, which turns file existence and an HRESULT into a kind, through codec_hint for
 * missing codecs, to load_error_text, which puts together reason, path and code, and
 * load_error_lines, which gives the same text line by line. The strings are compared whole, so a
 * change of wording, spacing or line breaks must be made here as well.
 */
#include "lx/core/text/load_error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lx::core {
namespace {

// HRESULTs with the top bit set do not fit a signed 32-bit integer as a literal, so they are
// written unsigned and cast: 0x80070005 becomes -2147024891.
constexpr std::int32_t code(std::uint32_t value) { return static_cast<std::int32_t>(value); }

TEST(LoadError, KindFromExistenceAndCode) {
    // Codes are matched one by one, not by range: 0x88982F50 and 0x88982F51 have kinds of their
    // own, while their neighbour 0x88982F52 falls through to failed. A missing file wins over
    // whatever code comes with it, even the one for an empty file.
    struct Case { bool exists; std::uint32_t code; LoadErrorKind kind; } cases[] = {
        {false, 0x88982F61, LoadErrorKind::missing_file},  // existence is tested first
        {false, 0, LoadErrorKind::missing_file},
        {true, 0x88982F50, LoadErrorKind::no_codec},
        {true, 0x88982F07, LoadErrorKind::unknown_format},
        {true, 0x88982F61, LoadErrorKind::damaged},
        {true, 0x88982F60, LoadErrorKind::damaged},
        {true, 0x80070005, LoadErrorKind::access_denied},
        {true, 0x80004005, LoadErrorKind::failed},  // E_FAIL, e.g. a frame of width 0
        {true, 0x88982F52, LoadErrorKind::failed},
        {true, 0x88982F51, LoadErrorKind::too_large},  // the chain's too_large_code
        {true, 0x80070026, LoadErrorKind::empty_file},  // the decode chain's code for a file of 0 bytes
        {false, 0x80070026, LoadErrorKind::missing_file},
    };
    for (const auto& c : cases) EXPECT_EQ(load_error_kind(c.exists, code(c.code)), c.kind) << std::hex << c.code;
}

TEST(LoadError, CodecHintByFamily) {
    // With only a path to go by, the extension picks the family, whatever its case, as IMG_1.HEIC
    // shows. The last path has a dot in its folder name but no extension, so it gets the same
    // general hint as an unknown extension.
    struct Case { const wchar_t* path; const wchar_t* hint; } cases[] = {
        {L"C:\\a\\b.webp",
         L"WebP 을 읽을 코덱이 시스템에 없습니다.\nMicrosoft Store 의 \"WebP Image Extensions\" 을 설치하면 열 수 있습니다."},
        {L"IMG_1.HEIC",
         L"HEIF 을 읽을 코덱이 시스템에 없습니다.\nMicrosoft Store 의 \"HEIF Image Extensions\" 을 설치하면 열 수 있습니다."},
        {L"shot.cr3",
         L"카메라 RAW 을 읽을 코덱이 시스템에 없습니다.\nMicrosoft Store 의 \"Raw Image Extension\" 을 설치하면 열 수 있습니다."},
        {L"scan.png",
         L"PNG 은 Windows 가 기본으로 읽는 형식인데, 코덱을 찾지 못했습니다.\n파일이 확장자와 다른 형식일 수 있습니다."},
        {L"x.xyz", L"이 형식을 읽을 수 있는 코덱이 시스템에 없습니다."},
        {L"C:\\my.pictures\\readme", L"이 형식을 읽을 수 있는 코덱이 시스템에 없습니다."},
    };
    for (const auto& c : cases) EXPECT_EQ(codec_hint(c.path), c.hint) << c.path;
}

// Once the first bytes are read, the hint is for what the file holds, and a name that says otherwise
// is named.
TEST(LoadError, CodecHintByTheFirstBytes) {
    // FormatFamily::none means the bytes were read and not recognised; std::nullopt means they
    // were not read, so the hint goes by the name and keeps its caution about a wrong extension.
    // The mismatch line needs an extension of a known family to contradict: x.xyz holding PNG gets
    // none. TIFF content under .NEF is no mismatch either, and there the extension picks the RAW
    // hint.
    struct Case { const wchar_t* path; FileContent content; const wchar_t* hint; } cases[] = {
        {L"webp-named.png", FormatFamily::webp,
         L"WebP 을 읽을 코덱이 시스템에 없습니다.\nMicrosoft Store 의 \"WebP Image Extensions\" 을 설치하면 열 수 있습니다."
         L"\n확장자는 .png 이지만 내용은 WebP 입니다."},
        {L"scan.png", FormatFamily::png, L"PNG 은 Windows 가 기본으로 읽는 형식인데, 코덱을 찾지 못했습니다."},
        {L"shot.NEF", FormatFamily::tiff,  // a NEF is TIFF inside
         L"카메라 RAW 을 읽을 코덱이 시스템에 없습니다.\nMicrosoft Store 의 \"Raw Image Extension\" 을 설치하면 열 수 있습니다."},
        {L"notes.jpg", FormatFamily::none,
         L"이 파일의 내용은 아는 그림 형식이 아닙니다.\n확장자는 .jpg 이지만 처음 바이트가 JPEG 의 것이 아닙니다."},
        {L"x.xyz", FormatFamily::none, L"이 형식을 읽을 수 있는 코덱이 시스템에 없습니다."},
        {L"x.xyz", FormatFamily::png, L"PNG 은 Windows 가 기본으로 읽는 형식인데, 코덱을 찾지 못했습니다."},
        {L"scan.png", std::nullopt, L"PNG 은 Windows 가 기본으로 읽는 형식인데, 코덱을 찾지 못했습니다.\n파일이 확장자와 다른 형식일 수 있습니다."},
    };
    for (const auto& c : cases) EXPECT_EQ(codec_hint(c.path, c.content), c.hint) << c.path;
}

TEST(LoadError, UnlistedStoreFamilySaysSupportComesLater) {
    static constexpr const wchar_t* ext[] = {L"jxl", nullptr};
    const FormatInfo unlisted = {FormatFamily::jpeg_xl, L"JPEG XL", ext, 1, L"JPEG XL Image Extension", false};
    // The listed flag, false here, is what adds the third line to the usual store hint.
    EXPECT_EQ(codec_hint_for(unlisted),
              L"JPEG XL 을 읽을 코덱이 시스템에 없습니다.\nMicrosoft Store 의 \"JPEG XL Image Extension\" 을 "
              L"설치하면 열 수 있습니다.\n프로그램 자체의 지원은 이후 단계에서 넣습니다.");
    // A built-in family keeps its text whether listed or not.
    FormatInfo png = format_info(FormatFamily::png);
    // This changes the local copy only, so the codec_hint call below still works from the listed
    // entry.
    png.listed = false;
    EXPECT_EQ(codec_hint_for(png), codec_hint(L"a.png"));
}

TEST(LoadError, HresultHex) {
    EXPECT_EQ(hresult_hex(0), L"0x00000000");
    EXPECT_EQ(hresult_hex(1), L"0x00000001");
    // Negative codes print as their unsigned 32-bit pattern: 4294967296 - 2147024891 = 2147942405,
    // which is 0x80070005. The digits are upper case and padded to eight.
    EXPECT_EQ(hresult_hex(-2147024891), L"0x80070005");
    EXPECT_EQ(hresult_hex(code(0x88982F50)), L"0x88982F50");
    EXPECT_EQ(hresult_hex(-1), L"0xFFFFFFFF");
    EXPECT_EQ(hresult_hex(0x0ABCDEF0), L"0x0ABCDEF0");
}

TEST(LoadError, FullTexts) {
    EXPECT_EQ(load_error_text(LoadErrorKind::damaged, L"C:\\Photos\\IMG_0001.jpg", code(0x88982F61)),
              L"파일이 손상되었거나 형식이 맞지 않습니다.\n\nC:\\Photos\\IMG_0001.jpg\n\n오류 코드: 0x88982F61");
    // The hint is built from the extension alone, so the bare name gives the same words as the
    // full path. It has two lines itself, which the blank line before the path sets apart.
    EXPECT_EQ(load_error_text(LoadErrorKind::no_codec, L"D:\\x.webp", code(0x88982F50)),
              codec_hint(L"x.webp") + L"\n\nD:\\x.webp\n\n오류 코드: 0x88982F50");
    struct Case { LoadErrorKind kind; const wchar_t* first_line; } cases[] = {
        {LoadErrorKind::missing_file, L"파일을 찾을 수 없습니다."},
        {LoadErrorKind::unknown_format, L"이미지 형식을 알아볼 수 없습니다."},
        {LoadErrorKind::access_denied, L"파일을 읽을 권한이 없습니다."},
        {LoadErrorKind::failed, L"디코딩에 실패했습니다."},
    };
    // The kinds in this table have a fixed first line; no_codec is tested apart because its reason
    // depends on the path. The code -2147467259 is 0x80004005, printed the same way for each kind.
    for (const auto& c : cases)
        EXPECT_EQ(load_error_text(c.kind, L"p", -2147467259), std::wstring(c.first_line) + L"\n\np\n\n오류 코드: 0x80004005");
    EXPECT_EQ(empty_folder_text, L"이 폴더에는 표시할 수 있는 이미지가 없습니다.");

    EXPECT_EQ(load_error_text(load_error_kind(true, empty_file_code), L"C:\\empty.jpg", empty_file_code),
              L"파일이 비어 있습니다 (0 바이트).\n\nC:\\empty.jpg\n\n오류 코드: 0x80070026");
    // Any other reason keeps its words and adds what the bytes are.
    EXPECT_EQ(load_error_text(LoadErrorKind::damaged, L"C:\\png-named.jpg", code(0x88982F61), FormatFamily::png),
              L"파일이 손상되었거나 형식이 맞지 않습니다.\n확장자는 .jpg 이지만 내용은 PNG 입니다.\n\nC:\\png-named.jpg\n\n"
              L"오류 코드: 0x88982F61");
    // Content that agrees with the extension adds no line, so the text equals the one made without
    // content.
    EXPECT_EQ(load_error_text(LoadErrorKind::damaged, L"a.jpg", -1, FormatFamily::jpeg),
              load_error_text(LoadErrorKind::damaged, L"a.jpg", -1));

    // A picture too large to open names its stated size; without a readable header, only the reason.
    EXPECT_EQ(load_error_text(load_error_kind(true, too_large_code), L"D:\\huge.png", too_large_code, FormatFamily::png,
                              StatedSize{40000, 40000}),
              L"그림이 너무 커서(40000×40000) 열 수 없습니다.\n\nD:\\huge.png\n\n오류 코드: 0x88982F51");
    EXPECT_EQ(load_error_text(LoadErrorKind::too_large, L"D:\\x.webp", too_large_code, FormatFamily::webp),
              L"그림이 너무 커서 열 수 없습니다.\n\nD:\\x.webp\n\n오류 코드: 0x88982F51");
    // Both additions can meet: the stated size goes inside the reason, width first, and the
    // mismatch line follows it, still ahead of the path.
    EXPECT_EQ(load_error_text(LoadErrorKind::too_large, L"x.jpg", too_large_code, FormatFamily::png, StatedSize{70000, 3}),
              L"그림이 너무 커서(70000×3) 열 수 없습니다.\n확장자는 .jpg 이지만 내용은 PNG 입니다.\n\nx.jpg\n\n"
              L"오류 코드: 0x88982F51");
}

// The lines drawn in the window are the box's text, line for line, blank lines kept as spacing.
TEST(LoadError, LinesAreTheTextSplitAtLineBreaks) {
    using Lines = std::vector<std::wstring>;
    EXPECT_EQ(load_error_lines(LoadErrorKind::damaged, L"C:\\Photos\\IMG_0001.jpg", code(0x88982F61)),
              (Lines{L"파일이 손상되었거나 형식이 맞지 않습니다.", L"", L"C:\\Photos\\IMG_0001.jpg", L"",
                     L"오류 코드: 0x88982F61"}));
    // A hint of two lines stays two lines; an empty path leaves its blank place.
    EXPECT_EQ(load_error_lines(LoadErrorKind::no_codec, L"D:\\x.webp", code(0x88982F50)),
              (Lines{L"WebP 을 읽을 코덱이 시스템에 없습니다.",
                     L"Microsoft Store 의 \"WebP Image Extensions\" 을 설치하면 열 수 있습니다.", L"", L"D:\\x.webp",
                     L"", L"오류 코드: 0x88982F50"}));
    // The empty path gives three empty lines in a row, the path's own between the two separators,
    // so the code stays on the fifth line. A code of 0 is still printed.
    EXPECT_EQ(load_error_lines(LoadErrorKind::missing_file, L"", 0),
              (Lines{L"파일을 찾을 수 없습니다.", L"", L"", L"", L"오류 코드: 0x00000000"}));
    for (const LoadErrorKind kind : {LoadErrorKind::missing_file, LoadErrorKind::unknown_format, LoadErrorKind::failed}) {
        const Lines lines = load_error_lines(kind, L"a\\b.png", -1);
        // Joining the lines with single breaks must give back the exact text, so a line that is
        // dropped, merged or added at the end fails here. The first line seeds the string because
        // a break belongs only between lines; front() relies on there being at least one.
        std::wstring joined = lines.front();
        for (std::size_t i = 1; i < lines.size(); ++i) joined += L"\n" + lines[i];
        EXPECT_EQ(joined, load_error_text(kind, L"a\\b.png", -1));
    }
}

}  // namespace
}  // namespace lx::core
