// Orientation from a metadata query reader: the JPEG query first, the TIFF query second, and only
// a VT_UI2 answer counts; no answer is told apart from an upright one, so the decode chain can ask
// its own EXIF reader (Wine's JPEG decoder has no metadata, so the reader here is our own).

#include "src/win/decode/frame_orientation.h"

#include "tests/win/wic_doubles.h"

#include <gtest/gtest.h>

namespace lx::win {
namespace {

using namespace lx::win::doubles;

constexpr const wchar_t* jpeg_query = L"/app1/ifd/{ushort=274}";
constexpr const wchar_t* tiff_query = L"/ifd/{ushort=274}";
constexpr std::int32_t no_tag = 0;  // stands for "no answer" in the table

TEST(FrameOrientation, FirstVtUi2AnswerWins) {
    struct Case {
        const char* what;
        std::map<std::wstring, QueryAnswer> answers;
        std::int32_t orientation;
        std::size_t queries;
    } cases[] = {
        {"JPEG metadata", {{jpeg_query, {VT_UI2, 6}}}, 6, 1},
        {"TIFF-style metadata only", {{tiff_query, {VT_UI2, 6}}}, 6, 2},
        {"JPEG answer before TIFF answer", {{jpeg_query, {VT_UI2, 8}}, {tiff_query, {VT_UI2, 3}}}, 8, 1},
        {"a VT_UI4 answer is ignored", {{jpeg_query, {VT_UI4, 6}}, {tiff_query, {VT_UI2, 3}}}, 3, 2},
        {"a text answer is ignored", {{jpeg_query, {VT_LPWSTR, 0, L"6"}}}, no_tag, 2},
        {"VT_UI4 only", {{tiff_query, {VT_UI4, 6}}}, no_tag, 2},
        {"out of range above", {{jpeg_query, {VT_UI2, 9}}}, 1, 1},
        {"out of range zero", {{tiff_query, {VT_UI2, 0}}}, 1, 2},
        {"no answer", {}, no_tag, 2},
    };
    for (auto& c : cases) {
        ComPtr<FakeQueryReader> reader = make<FakeQueryReader>(c.answers);
        EXPECT_EQ(reader_orientation_tag(reader.Get()).value_or(no_tag), c.orientation) << c.what;
        EXPECT_EQ(reader->asked.size(), c.queries) << c.what;
    }
    EXPECT_FALSE(reader_orientation_tag(nullptr).has_value());
}

TEST(FrameOrientation, FrameWithoutReaderHasNoTag) {
    ComPtr<FakeFrame> bare = make<FakeFrame>(FrameSpec{});
    EXPECT_FALSE(frame_orientation_tag(bare.Get()).has_value());
    ComPtr<FakeFrame> tagged =
        make<FakeFrame>(FrameSpec{.reader = make<FakeQueryReader>(std::map<std::wstring, QueryAnswer>{{jpeg_query, {VT_UI2, 5}}})});
    EXPECT_EQ(frame_orientation_tag(tagged.Get()), 5);
    EXPECT_FALSE(frame_orientation_tag(nullptr).has_value());
}

}  // namespace
}  // namespace lx::win
