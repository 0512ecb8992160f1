/*
 * Checks the reader that walks a GIF's blocks and collects canvas size, loop count and frames
 * without decoding pixels into the result checked here. GifWriter builds the files in memory,
 * Source keeps the bytes beside the reader's view of them, and read() runs the walk and checks its
 * success flag. Some tests write raw blocks through the writer's w member to make shapes its
 * helpers are not used for. The last test fills GifInfo by hand to find the limits of playback.
 */
#include "lx/core/readers/gif_structure.h"

#include "tests/core/fixture_bytes.h"

#include <gtest/gtest.h>

namespace lx::core {
namespace {

using fixture::Bytes;
using fixture::GifWriter;

// Members are initialised in declaration order, so bytes must stay declared before memory: the
// view is built from the vector's data pointer and size.
struct Source {
    explicit Source(Bytes b) : bytes(std::move(b)), memory(bytes.data(), bytes.size()) {}
    Bytes bytes;
    MemoryByteSource memory;
};

// The check is non-fatal, so the info is returned even when the flag is wrong and the caller's own
// checks still run.
GifInfo read(const Bytes& bytes, bool expect_ok = true) {
    Source s(bytes);
    GifInfo info;
    EXPECT_EQ(read_gif_info(s.memory, info), expect_ok);
    return info;
}

TEST(GifInfo, ReadsFramesDelaysDisposalsAndTheLoop) {
    GifWriter g(20, 10, 2);
    g.loop(3).comment("made by a test");
    g.control(0, 2).image(0, 0, 20, 10);
    g.control(1, 3, true).image(2, 3, 4, 5, 3);  // with a local colour table
    // A sub-block's length fits in one byte, at most 255, so 600 bytes need at least three
    // sub-blocks that the walk must step over.
    g.control(2, 1).image(0, 0, 20, 10, 0, 600);  // data over several sub-blocks
    g.control(200, 4).image(0, 0, 20, 10);
    const GifInfo info = read(g.done());
    EXPECT_EQ(info.canvas_width, 20);
    EXPECT_EQ(info.canvas_height, 10);
    EXPECT_TRUE(info.has_loop_block);
    EXPECT_EQ(info.loop_count, 3);
    ASSERT_EQ(info.frames.size(), 4u);
    // GIF stores delays in hundredths of a second: 0, 1, 2 and 200 become these milliseconds.
    const int delays[] = {0, 10, 20, 2000};
    const int disposals[] = {1, 2, 0, 0};  // stored methods 2, 3, 1, 4
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(info.frames[i].delay_ms, delays[i]) << i;
        EXPECT_EQ(info.frames[i].disposal, disposals[i]) << i;
        EXPECT_EQ(info.frames[i].image_index, i);
    }
    EXPECT_TRUE(info.frames[1].transparent);
    EXPECT_FALSE(info.frames[0].transparent);
    EXPECT_EQ(info.frames[1].left, 2);
    EXPECT_EQ(info.frames[1].top, 3);
    EXPECT_EQ(info.frames[1].width, 4);
    EXPECT_EQ(info.frames[1].height, 5);
}

TEST(GifInfo, LoopBlockVariants) {
    GifInfo plain = read(GifWriter(4, 4).image(0, 0, 4, 4).done());
    EXPECT_FALSE(plain.has_loop_block);
    // Without a loop block the count is 1, while a stored 0, which means endless looping, is
    // passed on as 0.
    EXPECT_EQ(plain.loop_count, 1);
    EXPECT_EQ(read(GifWriter(4, 4).loop(0).image(0, 0, 4, 4).done()).loop_count, 0);

    // A NETSCAPE block whose sub-block is too short, and another application's block: no loop.
    GifWriter odd(4, 4);
    // The blocks are written whole, with correct sub-block lengths and a closing zero, so the walk
    // can step over them. This one announces 2 data bytes, where a loop entry needs 3: an
    // identifier and a 16-bit count.
    odd.w.u8(0x21), odd.w.u8(0xFF), odd.w.u8(11), odd.w.text("NETSCAPE2.0"), odd.w.u8(2), odd.w.u8(1), odd.w.u8(5), odd.w.u8(0);
    odd.w.u8(0x21), odd.w.u8(0xFF), odd.w.u8(11), odd.w.text("XMP DataXMP"), odd.w.u8(3), odd.w.u8(1), odd.w.u16(7), odd.w.u8(0);
    odd.w.u8(0x21), odd.w.u8(0xFF), odd.w.u8(3), odd.w.text("abc"), odd.w.u8(0);  // wrong identifier size
    const GifInfo info = read(odd.image(0, 0, 4, 4).done());
    EXPECT_FALSE(info.has_loop_block);
    EXPECT_EQ(info.loop_count, 1);
    // Finding the frame shows that the walk left the three refused blocks at the right byte.
    ASSERT_EQ(info.frames.size(), 1u);
}

TEST(GifInfo, ShortControlBlocksAreSkippedAndControlsAttachOnce) {
    GifWriter g(8, 8);
    // A control block has 4 data bytes. With 2 announced, neither the disposal bits in 0x08 nor
    // the 50 may reach the frame, which keeps delay 0.
    g.w.u8(0x21), g.w.u8(0xF9), g.w.u8(2), g.w.u8(0x08), g.w.u8(50), g.w.u8(0);  // size 2: no values
    g.image(0, 0, 8, 8);
    g.control(30, 2).image(0, 0, 8, 8);
    // The control before the second image is used up by it, so this image falls back to delay 0
    // and disposal 0.
    g.image(0, 0, 8, 8);  // no control of its own
    const GifInfo info = read(g.done());
    ASSERT_EQ(info.frames.size(), 3u);
    EXPECT_EQ(info.frames[0].delay_ms, 0);
    EXPECT_EQ(info.frames[1].delay_ms, 300);
    EXPECT_EQ(info.frames[1].disposal, 1);
    EXPECT_EQ(info.frames[2].delay_ms, 0);
    EXPECT_EQ(info.frames[2].disposal, 0);
}

TEST(GifInfo, EmptyFramesAreLeftOutButKeepTheCodecsIndex) {
    GifWriter g(8, 8);
    g.control(10).image(0, 0, 8, 8);
    g.control(20).image(0, 0, 0, 8);
    g.control(30).image(0, 0, 8, 0);
    g.image(1, 1, 2, 2);
    const GifInfo info = read(g.done());
    ASSERT_EQ(info.frames.size(), 2u);
    // The empty images still take numbers 1 and 2, so the second frame kept here is image 3. A
    // position in frames is therefore not an image number.
    EXPECT_EQ(info.frames[1].image_index, 3);
    EXPECT_EQ(info.frames[1].delay_ms, 0) << "the empty frame's control is not carried over";
    EXPECT_EQ(info.frames[1].left, 1);

    // Nothing but empty frames: no animation and no picture structure.
    read(GifWriter(8, 8).image(0, 0, 0, 0).done(), false);
}

TEST(GifInfo, FramesBeyondTheScreenGrowTheCanvas) {
    const GifInfo info = read(GifWriter(20, 20).image(0, 0, 20, 20).image(10, 15, 30, 30).image(65535, 0, 1, 1).done());
    // The canvas reaches to the furthest right and bottom edges: 65535 + 1 = 65536 and 15 + 30 =
    // 45. The width no longer fits in 16 bits.
    EXPECT_EQ(info.canvas_width, 65536);
    EXPECT_EQ(info.canvas_height, 45);
    EXPECT_FALSE(is_playable(info));
}

TEST(GifInfo, TruncationKeepsWhatWasCollected) {
    GifWriter g(8, 8, 0);
    g.control(5).image(0, 0, 8, 8);
    // Marks where the second frame's control block starts. That block takes 8 bytes and the image
    // descriptor 10, so a cut at 8 + 20 lies 2 bytes past the descriptor and the frame counts,
    // while 8 + 5 cuts the descriptor itself.
    const std::size_t second = g.w.bytes.size();
    g.control(6).image(0, 0, 8, 8, 0, 300);
    const Bytes whole = g.done();
    struct Case { std::size_t length; std::size_t frames; } cases[] = {
        {whole.size(), 2},
        {whole.size() - 1, 2},   // no trailer
        {second + 8 + 20, 2},    // inside the second image's data: its descriptor was read
        {second + 8 + 5, 1},     // inside the second image's descriptor
        {second + 3, 1},         // inside its control block
        {13 + 5, 0},             // inside the first descriptor
    };
    for (const auto& c : cases) {
        // A cut file still reads successfully if at least one frame was collected, so the frame
        // count also decides the expected flag.
        const GifInfo info = read(Bytes(whole.begin(), whole.begin() + c.length), c.frames > 0);
        EXPECT_EQ(info.frames.size(), c.frames) << c.length;
    }
}

TEST(GifInfo, RejectsWhatIsNoGif) {
    struct Case { const char* name; Bytes bytes; } cases[] = {
        {"PNG named .gif", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'}},
        {"signature only", Bytes{'G', 'I', 'F', '8', '9', 'a'}},
        {"no packed byte", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0}},
        {"global table past the end", [] {
             // A full table of 256 colours takes 768 bytes, so keeping 700 after the 13-byte head
             // ends the file inside it.
             Bytes b = GifWriter(4, 4, 8).image(0, 0, 4, 4).done();
             b.resize(13 + 700);
             return b;
         }()},
        {"trailer at once", GifWriter(4, 4).done()},
        {"unknown block", [] {
             Bytes b = GifWriter(4, 4).done();
             // Replaces the trailer, the last byte, so the walk meets an unknown block type before
             // any frame.
             b.back() = 0x2D;
             return b;
         }()},
    };
    for (const auto& c : cases) {
        Source s(c.bytes);
        GifInfo info;
        EXPECT_FALSE(read_gif_info(s.memory, info)) << c.name;
        // A refusal must also leave the frame list empty, not just return false.
        EXPECT_TRUE(info.frames.empty()) << c.name;
    }
}

TEST(GifInfo, StopsAt1024Frames) {
    GifWriter g(2, 2, 0);
    for (int i = 0; i < 1100; ++i) g.image(0, 0, 2, 2, 0, 1);
    // Reaching the cap is not an error: the read succeeds and the remaining 76 images are dropped.
    const GifInfo info = read(g.done());
    EXPECT_EQ(info.frames.size(), 1024u);
    EXPECT_EQ(info.frames.back().image_index, 1023);
}

TEST(GifInfo, Playability) {
    // Playing needs two frames, sides from 1 to 4096 and a bounded area. 4096x2048 passes either
    // way round, 4096x4096 passes the side limit but has too many pixels, and 4097x1 fails on its
    // side alone.
    struct Case { int frames, w, h; bool playable; } cases[] = {
        {2, 4096, 2048, true}, {2, 4096, 4096, false}, {2, 5000, 100, false}, {1, 100, 100, false},
        {2, 1, 1, true},       {2, 0, 10, false},       {2, 2048, 4096, true}, {2, 4097, 1, false},
    };
    for (const auto& c : cases) {
        GifInfo info;
        info.canvas_width = c.w, info.canvas_height = c.h;
        info.frames.resize(static_cast<std::size_t>(c.frames));
        EXPECT_EQ(is_playable(info), c.playable) << c.frames << " frames " << c.w << "x" << c.h;
    }
}

}  // namespace
}  // namespace lx::core
