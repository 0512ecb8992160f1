// Orientation from a metadata query reader: the JPEG query first, the TIFF query second, and only
// a VT_UI2 answer counts (Wine's JPEG decoder has no metadata, so the reader here is our own).

#include "src/win/frame_orientation.h"

#include "tests/win/wic_doubles.h"

#include <gtest/gtest.h>

namespace lx::win {
namespace {

using namespace lx::win::doubles;

constexpr const wchar_t* jpeg_query = L"/app1/ifd/{ushort=274}";
constexpr const wchar_t* tiff_query = L"/ifd/{ushort=274}";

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
        {"a text answer is ignored", {{jpeg_query, {VT_LPWSTR, 0, L"6"}}}, 1, 2},
        {"VT_UI4 only", {{tiff_query, {VT_UI4, 6}}}, 1, 2},
        {"out of range above", {{jpeg_query, {VT_UI2, 9}}}, 1, 1},
        {"out of range zero", {{tiff_query, {VT_UI2, 0}}}, 1, 2},
        {"no answer", {}, 1, 2},
    };
    for (auto& c : cases) {
        ComPtr<FakeQueryReader> reader = make<FakeQueryReader>(c.answers);
        EXPECT_EQ(orientation_from_reader(reader.Get()), c.orientation) << c.what;
        EXPECT_EQ(reader->asked.size(), c.queries) << c.what;
    }
    EXPECT_EQ(orientation_from_reader(nullptr), 1);
}

TEST(FrameOrientation, FrameWithoutReaderIsUpright) {
    ComPtr<FakeFrame> bare = make<FakeFrame>(FrameSpec{});
    EXPECT_EQ(frame_orientation(bare.Get()), 1);
    ComPtr<FakeFrame> tagged =
        make<FakeFrame>(FrameSpec{.reader = make<FakeQueryReader>(std::map<std::wstring, QueryAnswer>{{jpeg_query, {VT_UI2, 5}}})});
    EXPECT_EQ(frame_orientation(tagged.Get()), 5);
    EXPECT_EQ(frame_orientation(nullptr), 1);
}

}  // namespace
}  // namespace lx::win
