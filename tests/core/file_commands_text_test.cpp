// The portable halves of the file commands: the open dialog's types, the delete's failure texts,
// the clipboard's layouts, and the key table's command ids.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lx/core/files/clipboard_bytes.h"
#include "lx/core/text/delete_text.h"
#include "lx/core/files/format_table.h"
#include "lx/core/input/key_commands.h"
#include "lx/core/text/key_help.h"
#include "lx/core/files/open_filter.h"

namespace lx::core {
namespace {

TEST(OpenFilter, EveryListedPictureFirstThenEachFormatThenEveryFile) {
    const std::vector<FileTypeFilter> filters = open_dialog_filters();
    ASSERT_GE(filters.size(), 3u);
    EXPECT_EQ(filters.front().name, L"모든 사진");
    EXPECT_EQ(filters[1].name, L"JPEG");
    EXPECT_EQ(filters[1].pattern, L"*.jpg;*.jpeg;*.jpe;*.jfif");
    EXPECT_EQ(filters.back().name, L"모든 파일");
    EXPECT_EQ(filters.back().pattern, L"*.*");
    // The first type holds exactly the extensions the folder list takes, in table order.
    std::wstring all;
    for (const std::wstring& e : listed_extensions()) all += (all.empty() ? L"*" : L";*") + e;
    EXPECT_EQ(filters.front().pattern, all);
    EXPECT_NE(all.find(L"*.cr2"), std::wstring::npos);
}

TEST(DeleteText, TheReasonComesFromTheCode) {
    struct Case {
        std::uint32_t code;
        DeleteFailure kind;
    };
    const Case cases[] = {
        {0x80070020u, DeleteFailure::in_use},  {0x80270027u, DeleteFailure::in_use},
        {0x80070005u, DeleteFailure::denied},  {0x80070013u, DeleteFailure::denied},
        {0x80070002u, DeleteFailure::missing}, {0x80270023u, DeleteFailure::missing},
        {0x80004005u, DeleteFailure::failed},  {0x800705B4u, DeleteFailure::still_reading},
    };
    for (const Case& c : cases) EXPECT_EQ(delete_failure_kind(static_cast<std::int32_t>(c.code)), c.kind) << std::hex << c.code;

    EXPECT_EQ(delete_failure_text(L"C:\\사진\\a.jpg", static_cast<std::int32_t>(0x80070020u)),
              L"다른 프로그램이 이 파일을 쓰고 있어 휴지통으로 옮기지 못했습니다. 그 프로그램을 닫고 다시 해 "
              L"보십시오.\n\nC:\\사진\\a.jpg\n\n오류 코드: 0x80070020");
    // The viewer's own reading of the file is never blamed on another program.
    EXPECT_EQ(delete_failure_text(L"C:\\사진\\a.jpg", delete_still_reading),
              L"아직 이 사진을 읽는 중이라 휴지통으로 옮기지 못했습니다. 잠시 뒤에 다시 해 보십시오.\n\nC:\\사진\\a."
              L"jpg\n\n오류 코드: 0x800705B4");
}

TEST(ClipboardBytes, DropFilesCarriesOneWidePathAndTwoZeros) {
    const std::vector<std::uint8_t> b = drop_files_bytes(L"C:\\a\\사.jpg");
    ASSERT_EQ(b.size(), 20u + (10u + 2u) * 2u);
    const std::vector<std::uint8_t> header = {20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin(), b.begin() + 20), header);
    EXPECT_EQ(b[20], 'C');
    EXPECT_EQ(b[21], 0);
    EXPECT_EQ(b[20 + 5 * 2], 0xAC);  // 사 is U+C0AC
    EXPECT_EQ(b[20 + 5 * 2 + 1], 0xC0);
    for (std::size_t i = b.size() - 4; i < b.size(); ++i) EXPECT_EQ(b[i], 0);
    EXPECT_TRUE(drop_files_bytes(L"").empty());
}

TEST(ClipboardBytes, TheBitmapIsBottomUpWithItsHeader) {
    // Two rows of three: the top row red, the bottom row blue (BGRA in memory).
    const std::vector<std::uint32_t> pixels = {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u,
                                               0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu};
    const std::vector<std::uint8_t> b = dib_bytes(pixels, {3, 2});
    ASSERT_EQ(b.size(), 40u + 24u);
    std::uint32_t v = 0;
    std::memcpy(&v, b.data(), 4);
    EXPECT_EQ(v, 40u);
    std::memcpy(&v, b.data() + 4, 4);
    EXPECT_EQ(v, 3u);
    std::memcpy(&v, b.data() + 8, 4);
    EXPECT_EQ(v, 2u);
    EXPECT_EQ(b[12], 1);   // planes
    EXPECT_EQ(b[14], 32);  // bits per pixel
    std::memcpy(&v, b.data() + 16, 4);
    EXPECT_EQ(v, 0u);  // uncompressed
    std::memcpy(&v, b.data() + 40, 4);
    EXPECT_EQ(v, 0xFF0000FFu);  // the first stored row is the bottom one
    std::memcpy(&v, b.data() + 40 + 12, 4);
    EXPECT_EQ(v, 0xFFFF0000u);

    EXPECT_TRUE(dib_bytes(pixels, {0, 2}).empty());
    EXPECT_TRUE(dib_bytes(pixels, {2, 2}).empty());  // the pixels do not match the size
}

}  // namespace
}  // namespace lx::core
