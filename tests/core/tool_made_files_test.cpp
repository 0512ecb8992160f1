// The readers against files that other programs wrote (ImageMagick, exiftool), made by
// scripts/make_parser_fixtures.sh.
#include "lx/core/readers/capture_info.h"
#include "lx/core/text/capture_text.h"
#include "lx/core/readers/gif_structure.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lx::core {
namespace {

// A file that can't be opened gives an empty vector and no error, which is why callers assert that
// the bytes are not empty before parsing.
std::vector<std::uint8_t> file_bytes(const std::string& name) {
    std::ifstream in(std::string(VESK_SOURCE_DIR) + "/tests/core/files/" + name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ToolMadeFiles, ImageMagickAnimation) {
    const auto bytes = file_bytes("anim.gif");
    ASSERT_FALSE(bytes.empty());
    MemoryByteSource s(bytes.data(), bytes.size());
    GifInfo info;
    ASSERT_TRUE(read_gif_info(s, info));
    EXPECT_EQ(info.canvas_width, 48);
    EXPECT_EQ(info.canvas_height, 32);
    EXPECT_TRUE(info.has_loop_block);
    // In a GIF loop block 0 means repeat without end, so has_loop_block is needed to tell it from
    // a file with no block.
    EXPECT_EQ(info.loop_count, 0);
    ASSERT_EQ(info.frames.size(), 4u);
    // GIF stores delays in hundredths of a second, so 2000 ms is a stored 200. The reader hands on
    // short delays, even 0, as they are.
    const int delays[] = {0, 10, 20, 2000}, disposals[] = {0, 1, 2, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(info.frames[i].delay_ms, delays[i]) << i;
        EXPECT_EQ(info.frames[i].disposal, disposals[i]) << i;
    }
    EXPECT_EQ(info.frames[2].left, 10);
    EXPECT_EQ(info.frames[2].top, 8);
    EXPECT_EQ(info.frames[2].width, 24);
    EXPECT_TRUE(is_playable(info));
}

// Both files must give the same text, so a value read in the wrong byte order shows up in one of
// them.
TEST(ToolMadeFiles, ExiftoolBlocksInBothByteOrders) {
    for (const char* name : {"exif_mm.jpg", "exif_ii.jpg"}) {
        const auto bytes = file_bytes(name);
        ASSERT_FALSE(bytes.empty()) << name;
        MemoryByteSource s(bytes.data(), bytes.size());
        CaptureInfo info;
        std::int32_t status;
        ASSERT_TRUE(read_capture_info(s, info, status)) << name;
        EXPECT_EQ(info.orientation, 6);
        EXPECT_EQ(info.camera, "Canon EOS R5");
        EXPECT_EQ(info.taken, "2024-05-01 12:34:56");
        EXPECT_EQ(info.lens, "RF24-105mm F4 L IS USM");
        // The escaped bytes are the middle dot in UTF-8, which joins the parts.
        EXPECT_EQ(format_exposure(info), "1/125 s \xC2\xB7 f/2.8 \xC2\xB7 ISO 200 \xC2\xB7 35 mm") << name;
    }
    const auto bytes = file_bytes("exif_unset_date.jpg");
    MemoryByteSource s(bytes.data(), bytes.size());
    CaptureInfo info;
    std::int32_t status;
    ASSERT_TRUE(read_capture_info(s, info, status));
    EXPECT_EQ(info.taken, "2023-01-02 03:04:05");
    EXPECT_EQ(info.camera, "X-T4");
    // A lens that is not found gives an empty string, and the read as a whole still succeeds.
    EXPECT_EQ(info.lens, "");
    EXPECT_EQ(info.orientation, 1);
}

}  // namespace
}  // namespace lx::core
