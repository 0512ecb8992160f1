/*
 * Checks the step from a path to its extension and family, and the table of ten format rows with
 * the extensions they list. Rows can be fetched by position, by number or by family, and a failed
 * lookup gives one shared sentinel row, not null. The tests compare row addresses as well as
 * contents, so the lookups must hand out the same objects.
 */
#include "lx/core/files/format_table.h"

#include <gtest/gtest.h>

#include <string>

namespace lx::core {
namespace {

TEST(FormatTable, FamilyAndExtensionOfPaths) {
    // The extension comes back in lower case and without its dot, taken from the part after the
    // last slash of either kind. An unknown extension is still returned: "x.jpg2" gives "jpg2"
    // with no family, so a known beginning is not enough.
    struct Case { const wchar_t* path; const wchar_t* extension; FormatFamily family; } cases[] = {
        {L"C:\\Photos\\IMG_0001.JPG", L"jpg", FormatFamily::jpeg},
        {L"a.Jfif", L"jfif", FormatFamily::jpeg},
        {L"shot.CR3", L"cr3", FormatFamily::camera_raw},
        {L"C:\\my.pictures\\readme", L"", FormatFamily::none},  // a dot in a folder name is never taken
        {L"/home/my.pictures/readme", L"", FormatFamily::none},
        {L"C:\\x.jpg\\", L"", FormatFamily::none},              // empty name part
        {L"", L"", FormatFamily::none},
        {L"archive.tar.png", L"png", FormatFamily::png},       // the last dot wins
        {L"name.", L"", FormatFamily::none},
        {L".gif", L"gif", FormatFamily::gif},
        {L"D:\\a/.JPG", L"jpg", FormatFamily::jpeg},
        {L"x.avifs", L"avifs", FormatFamily::avif},
        {L"x.hif", L"hif", FormatFamily::heif},
        {L"x.jpg2", L"jpg2", FormatFamily::none},
        {L"x.jp", L"jp", FormatFamily::none},
        {L"x.JXL", L"jxl", FormatFamily::jpeg_xl},
        {L"x.Rw2", L"rw2", FormatFamily::camera_raw},
        {L"x.dib", L"dib", FormatFamily::bmp},
        {L"x.tiff", L"tiff", FormatFamily::tiff},
        {L"사진.WebP", L"webp", FormatFamily::webp},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(extension_of(c.path), c.extension) << c.path;
        EXPECT_EQ(format_family_of(c.path), c.family) << c.path;
        // Being listed and having a family coincide only while each row is marked as listed, which
        // the next test checks.
        EXPECT_EQ(is_listed_path(c.path), c.family != FormatFamily::none) << c.path;
    }
}

TEST(FormatTable, RowsAreInFamilyOrderWithTheirStoreNeeds) {
    struct Want { const wchar_t* name; const wchar_t* store; } want[] = {
        {L"JPEG", nullptr}, {L"PNG", nullptr}, {L"GIF", nullptr}, {L"BMP", nullptr}, {L"TIFF", nullptr},
        {L"WebP", L"WebP Image Extensions"}, {L"HEIF", L"HEIF Image Extensions"},
        {L"AVIF", L"AV1 Video Extension"}, {L"JPEG XL", L"JPEG XL Image Extension"},
        {L"카메라 RAW", L"Raw Image Extension"},
    };
    ASSERT_EQ(format_count(), 10);
    for (int i = 0; i < 10; ++i) {
        const FormatInfo& row = format_info_at(i);
        // Positions count from 0 and family numbers from 1, so position 9 holds family 10.
        EXPECT_EQ(static_cast<std::uint32_t>(row.family), static_cast<std::uint32_t>(i + 1));
        // Compares addresses: both lookups must return the same row, not an equal copy.
        EXPECT_EQ(&format_info(i + 1), &row);
        EXPECT_EQ(std::wstring(row.display_name), want[i].name);
        // The flag and the extension name must agree: the name is null exactly where the flag is
        // 0.
        EXPECT_EQ(row.needs_store_extension, want[i].store != nullptr ? 1u : 0u) << i;
        if (want[i].store == nullptr) {
            EXPECT_EQ(row.store_extension_name, nullptr) << i;
        } else {
            EXPECT_EQ(std::wstring(row.store_extension_name), want[i].store);
        }
        EXPECT_TRUE(row.listed);
    }
}

TEST(FormatTable, FailedLookupsGiveTheSentinel) {
    // The number lookup fails at 0 and from 11 up, the position lookup below 0 and from 10 up. So
    // 10 is a valid number but not a valid position.
    const FormatInfo* lookups[] = {&format_info(0u), &format_info(11u), &format_info(~0u),
                                   &format_info(FormatFamily::none), &format_info_at(10), &format_info_at(-1)};
    for (const FormatInfo* s : lookups) {
        EXPECT_EQ(s, lookups[0]);
        EXPECT_EQ(s->family, FormatFamily::none);
        EXPECT_EQ(std::wstring(s->display_name), L"");
        // The sentinel has no extension list, so code that walks a row's extensions must allow for
        // null here.
        EXPECT_EQ(s->extensions, nullptr);
        EXPECT_FALSE(s->listed);
    }
}

TEST(FormatTable, ListedExtensionsAreDottedInTableOrder) {
    const auto list = listed_extensions();
    // Adding or removing an extension changes this total and the fixed positions 23 and 24 below.
    ASSERT_EQ(list.size(), 25u);
    const std::wstring head[] = {L".jpg", L".jpeg", L".jpe", L".jfif", L".png"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list[i], head[i]);
    EXPECT_EQ(list[23], L".raf");
    EXPECT_EQ(list[24], L".rw2");
    // The entries carry their dot, so appending one to a bare name makes a complete path.
    for (const auto& e : list) EXPECT_TRUE(is_listed_path(L"C:\\a\\b" + e)) << e;
}

}  // namespace
}  // namespace lx::core
