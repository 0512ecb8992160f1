// The portable halves of the file commands: the open dialog's types, the delete's failure texts,
// the copy's refusals and the key table's command ids (the clipboard's layouts are clipboard_bytes_test.cpp's).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lx/core/text/copy_text.h"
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

TEST(CopyText, ThePictureTooLargeOrMemoryShortSaysOnlyTheFileWent) {
    EXPECT_EQ(copy_refusal_text(CopyRefusal::too_large, {40000, 30000}, L"C:\\사진\\큰.tif"),
              L"사진이 너무 커서(40000×30000) 그림으로는 클립보드에 담지 못하고 파일만 복사했습니다.\n\n"
              L"C:\\사진\\큰.tif\n\n오류 코드: 0x88982F51");
    EXPECT_EQ(copy_refusal_text(CopyRefusal::no_memory, {8000, 6000}, L"C:\\a.jpg"),
              L"메모리가 모자라 그림으로는 클립보드에 담지 못하고 파일만 복사했습니다.\n\nC:\\a.jpg\n\n"
              L"오류 코드: 0x8007000E");
}

}  // namespace
}  // namespace lx::core
