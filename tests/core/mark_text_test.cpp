// The mark's words: stars and the reject, and why a mark or a turn was not written, from the
// editor's refusal or the write's HRESULT.
#include "lx/core/text/mark_text.h"

#include <gtest/gtest.h>

namespace lx::core {
namespace {

// A rating of n gives n filled stars and 5 - n hollow ones, so the text has the same width for 1
// to 5. An unrated 0 gives an empty string, not five hollow stars.
TEST(MarkText, StarsTheRejectAndNothingForNoMark) {
    EXPECT_EQ(mark_text(PictureMark{4}), L"★★★★☆");
    EXPECT_EQ(mark_text(PictureMark{1}), L"★☆☆☆☆");
    EXPECT_EQ(mark_text(PictureMark{5}), L"★★★★★");
    EXPECT_EQ(mark_text(PictureMark{-1}), L"거부");
    EXPECT_EQ(mark_text(PictureMark{0}), L"");
}

// A refusal by the editor decides the kind by itself. With the status edited, the failure came
// from the write, and the HRESULT decides: 0x8007 in the upper half wraps a Win32 error, such as
// 0x20 for a sharing violation.
TEST(MarkText, EachFailureSaysWhyAndThatTheFileIsAsItWas) {
    struct Case {
        MarkEditStatus status;
        std::uint32_t code;
        MarkFailure kind;
    } cases[] = {
        {MarkEditStatus::unusual_layout, 0, MarkFailure::layout},
        {MarkEditStatus::not_readable, 0, MarkFailure::layout},
        {MarkEditStatus::no_room, 0, MarkFailure::no_room},
        {MarkEditStatus::edited, 0x80070005u, MarkFailure::read_only},
        {MarkEditStatus::edited, 0x80070020u, MarkFailure::in_use},
        {MarkEditStatus::edited, 0x80070497u, MarkFailure::in_use},  // the replaced file could not be moved away
        {MarkEditStatus::edited, 0x80070070u, MarkFailure::disk_full},
        {MarkEditStatus::edited, 0x80070002u, MarkFailure::missing},
        {MarkEditStatus::edited, 0x80004005u, MarkFailure::failed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mark_failure_kind(c.status, static_cast<std::int32_t>(c.code)), c.kind) << std::hex << c.code;
    }
    // The reason, the path and the code are parted by blank lines.
    EXPECT_EQ(mark_failure_text(L"C:\\사진\\a.jpg", MarkFailure::disk_full, static_cast<std::int32_t>(0x80070070u)),
              L"디스크에 빈 자리가 없어 별점을 적지 못했습니다. 파일은 그대로입니다.\n\nC:\\사진\\a.jpg\n\n오류 코드: 0x80070070");
    // A code of 0 leaves out the error code part.
    EXPECT_EQ(mark_failure_text(L"a.png", MarkFailure::no_road, 0, WrittenFact::turn),
              L"이 형식의 파일에는 방향을 적을 자리가 없습니다. 그림을 다시 부호화하지 않으므로 돌린 방향은 저장하지 않습니다.\n\na.png");
    // A failed turn must not speak of the star rating.
    EXPECT_EQ(mark_failure_text(L"a.jpg", MarkFailure::read_only, 0x80070005, WrittenFact::turn).find(L"별점"),
              std::wstring::npos);
}

}  // namespace
}  // namespace lx::core
