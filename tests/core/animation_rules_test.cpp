/*
 * Covers the rules for playing a GIF: which frame is due at a given time, from which frame a
 * picture must be rebuilt, and how frames are drawn on and taken off the canvas. Time checks use
 * only the frame delays and the loop count. Drawing follows a fixed order: clip_to_canvas finds
 * the visible area, save_area copies it if it must come back, blend_frame draws, and dispose_frame
 * undoes. Pixels are four bytes each, in the order blue, green, red, alpha.
 */
#include "lx/core/view/animation_rules.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace lx::core {
namespace {

// The defaults describe an opaque frame filling a 10 x 10 canvas. Disposal 0 leaves the frame, 1
// clears its area and 2 restores what was there before; these are not the codes stored in a GIF
// file, where 2 clears and 3 restores.
GifFrame frame(std::int32_t delay_ms, std::int32_t left = 0, std::int32_t top = 0, std::int32_t width = 10,
               std::int32_t height = 10, std::int32_t disposal = 0, bool transparent = false) {
    GifFrame f;
    f.delay_ms = delay_ms, f.left = left, f.top = top, f.width = width, f.height = height;
    f.disposal = disposal, f.transparent = transparent;
    return f;
}

TEST(FrameAtTime, ShortDelaysShowForATenthOfASecond) {
    // Stored delays of 0, 1, 2 and 200 hundredths: 100, 100, 20 and 2000 ms on screen.
    const std::vector<GifFrame> frames = {frame(0), frame(10), frame(20), frame(2000)};
    // One loop lasts 100 + 100 + 20 + 2000 = 2220 ms. At 219 ms frame 2 has 1 ms left, at 220
    // frame 3 begins, and at 2220 the loop starts over. A time before the start counts as 0.
    struct Case { std::int64_t elapsed; std::int32_t index; std::int64_t left; } cases[] = {
        {-50, 0, 100}, {0, 0, 100}, {99, 0, 1}, {100, 1, 100}, {199, 1, 1}, {200, 2, 20},
        {219, 2, 1},   {220, 3, 2000}, {2219, 3, 1}, {2220, 0, 100},
    };
    for (const auto& c : cases) {
        const FrameTime t = frame_at_time(frames, 0, c.elapsed);
        EXPECT_EQ(t.index, c.index) << c.elapsed;
        EXPECT_EQ(t.remaining_ms, c.left) << c.elapsed;
        EXPECT_FALSE(t.finished) << c.elapsed;
    }
}

TEST(FrameAtTime, LoopCounts) {
    const std::vector<GifFrame> frames = {frame(500), frame(500)};  // 1 s a loop
    // With 3 loops the play ends at 3000 ms and stays on the last frame instead of returning to
    // the first. A negative count plays forever, as 0 does. 987654321500 ms is 500 ms into a loop,
    // so frame 1 is due.
    struct Case { std::int32_t loops; std::int64_t elapsed; std::int32_t index; bool finished; } cases[] = {
        {1, 999, 1, false},  {1, 1000, 1, true},   {1, 50000, 1, true},  // no loop block: plays once
        {0, 1000, 0, false}, {0, 987654321500, 1, false},                // 0: forever
        {3, 2999, 1, false}, {3, 2000, 0, false}, {3, 3000, 1, true},
        {-2, 7000, 0, false},
    };
    for (const auto& c : cases) {
        const FrameTime t = frame_at_time(frames, c.loops, c.elapsed);
        EXPECT_EQ(t.index, c.index) << c.loops << " loops at " << c.elapsed;
        EXPECT_EQ(t.finished, c.finished) << c.loops << " loops at " << c.elapsed;
        if (c.finished) {
            EXPECT_EQ(t.remaining_ms, 0);
        }
    }
    // Without frames the play is finished at once, and index 0 then refers to no frame.
    const FrameTime none = frame_at_time({}, 0, 100);
    EXPECT_EQ(none.index, 0);
    EXPECT_TRUE(none.finished);
}

TEST(FrameAtTime, LoopTimeDoesNotOverflow) {
    constexpr std::int32_t max32 = std::numeric_limits<std::int32_t>::max();
    const std::vector<GifFrame> frames = {frame(max32), frame(max32)};
    // loop count x total is about 2^63: the play has not ended after 2^62 ms.
    const FrameTime t = frame_at_time(frames, max32, std::int64_t{1} << 62);
    EXPECT_FALSE(t.finished);
    // 65535 loops of about 2^32 ms end near 2^48 ms, long before the largest 64-bit time.
    EXPECT_EQ(frame_at_time(frames, 65535, std::numeric_limits<std::int64_t>::max()).finished, true);
}

TEST(RestartFrame, StartsFromTheNearestFrameThatHidesEverythingBefore) {
    // Canvas 10 x 10.
    const std::vector<GifFrame> frames = {
        frame(100),                               // 0: full, opaque
        frame(100, 2, 2, 3, 3),                   // 1: small
        frame(100, 0, 0, 10, 10, 0, true),        // 2: full but transparent
        frame(100, -5, -5, 20, 20, 1),            // 3: covers from above-left, then cleared
        frame(100, 1, 1, 2, 2),                   // 4: small, after a cleared full frame
        frame(100, 0, 0, 10, 9),                  // 5: one row short
    };
    // Frame 3 hides all before it, so drawing can start there. It is then cleared, so frame 4
    // starts on an empty canvas and needs nothing earlier. Frame 5 leaves a row uncovered and goes
    // back to 4; frame 2 lets older pixels through and goes back to 0. Targets outside the list
    // give 0.
    struct Case { std::int32_t target, restart; } cases[] = {
        {0, 0}, {-1, 0}, {6, 0}, {1, 0}, {2, 0}, {3, 3}, {4, 4}, {5, 4},
    };
    for (const auto& c : cases) EXPECT_EQ(restart_frame(frames, 10, 10, c.target), c.restart) << c.target;
}

TEST(KeepCodecFrames, CutsByTheImageIndex) {
    GifInfo info;
    for (std::int32_t index : {0, 2, 3, 5}) {
        GifFrame f = frame(100);
        f.image_index = index;
        info.frames.push_back(f);
    }
    // The limit applies to image_index, not to the position in the list: 0, 2 and 3 are below 4
    // and stay, while 5 goes. Cutting by position would have kept all four.
    keep_codec_frames(info, 4);
    ASSERT_EQ(info.frames.size(), 3u);
    EXPECT_EQ(info.frames.back().image_index, 3);
}

TEST(ClipToCanvas, NegativeOffsetsBecomeSourceOffsets) {
    // A frame at -2, -3 of 6 x 6 ends at 4, 3, so 4 x 3 pixels remain, read from 2, 3 in the
    // frame. An area with nothing visible is all zeros, position included. In the last case left
    // plus width does not fit in 32 bits.
    struct Case { std::int32_t l, t, w, h; ClippedRect r; } cases[] = {
        {2, 3, 4, 4, {2, 3, 4, 4, 0, 0}},
        {-2, -3, 6, 6, {0, 0, 4, 3, 2, 3}},
        {8, 8, 5, 5, {8, 8, 2, 2, 0, 0}},
        {10, 0, 5, 5, {0, 0, 0, 0, 0, 0}},
        {-5, 0, 5, 5, {0, 0, 0, 0, 0, 0}},
        {std::numeric_limits<std::int32_t>::max(), 0, std::numeric_limits<std::int32_t>::max(), 5, {}},
    };
    for (const auto& c : cases) {
        const ClippedRect r = clip_to_canvas(c.l, c.t, c.w, c.h, 10, 10);
        EXPECT_EQ(r.x, c.r.x);
        EXPECT_EQ(r.y, c.r.y);
        EXPECT_EQ(r.width, c.r.width) << c.l << "," << c.t;
        EXPECT_EQ(r.height, c.r.height) << c.l << "," << c.t;
        EXPECT_EQ(r.source_x, c.r.source_x);
        EXPECT_EQ(r.source_y, c.r.source_y);
    }
}

using Pixels = std::vector<std::uint8_t>;

Pixels solid(int n, std::uint8_t b, std::uint8_t g, std::uint8_t r, std::uint8_t a) {
    Pixels p(static_cast<std::size_t>(n) * 4);
    for (std::size_t i = 0; i < p.size(); i += 4) p[i] = b, p[i + 1] = g, p[i + 2] = r, p[i + 3] = a;
    return p;
}

TEST(BlendFrame, SourceOverOnPremultipliedPixels) {
    Pixels canvas = solid(4, 100, 100, 100, 255);
    std::fill(canvas.begin() + 4, canvas.begin() + 8, 255);
    Pixels src;
    // The last pixel has alpha 0 but colour 9 left in it. It must be skipped, since plain addition
    // would turn the canvas value 100 into 109.
    for (const Pixels& p : {solid(1, 10, 20, 30, 128), solid(1, 200, 200, 200, 128), solid(1, 1, 2, 3, 255),
                            solid(1, 9, 9, 9, 0)}) {
        src.insert(src.end(), p.begin(), p.end());
    }
    ASSERT_TRUE(blend_frame({canvas, 4, 1}, {src, 4, 1}, 0, 0));
    // (100 x 127 + 127) / 255 = 50 kept of the canvas, plus the source; 127 + 200 saturates.
    const Pixels expected = {60, 70, 80, 255, 255, 255, 255, 255, 1, 2, 3, 255, 100, 100, 100, 255};
    EXPECT_EQ(canvas, expected);
}

TEST(BlendFrame, ClipsRunsAndRefusesShortBuffers) {
    Pixels canvas(4 * 3 * 4, 0);  // 4 x 3
    Pixels src = solid(6, 0, 0, 0, 255);
    for (int i = 0; i < 6; ++i) src[i * 4] = static_cast<std::uint8_t>(i + 1);  // blue = column number + 1
    src[2 * 4 + 3] = 0;  // a clear pixel inside an opaque run
    ASSERT_TRUE(blend_frame({canvas, 4, 3}, {src, 6, 1}, -3, 1));
    // Columns 3, 4, 5 of the frame land on canvas columns 0, 1, 2 of row 1; nothing else changes.
    const std::uint8_t row1[] = {4, 0, 0, 255, 5, 0, 0, 255, 6, 0, 0, 255, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(row1), std::end(row1), canvas.begin() + 16));
    // The six bytes that are not zero are the three blues 4, 5 and 6 and their three alphas.
    EXPECT_EQ(std::count(canvas.begin(), canvas.end(), 0), 48 - 6);

    const Pixels before = canvas;
    // The source has 20 of its 24 bytes, then the canvas 40 of its 48, then the width is negative.
    // Sizes are checked before anything is written, so the canvas stays as it was.
    EXPECT_FALSE(blend_frame({canvas, 4, 3}, {std::span<const std::uint8_t>(src).first(20), 6, 1}, 0, 0));
    EXPECT_FALSE(blend_frame({std::span<std::uint8_t>(canvas).first(40), 4, 3}, {src, 6, 1}, 0, 0));
    EXPECT_FALSE(blend_frame({canvas, -4, 3}, {src, 6, 1}, 0, 0));
    EXPECT_EQ(canvas, before);
}

TEST(DisposeFrame, RestoresClearsOrLeavesTheArea) {
    const Pixels original = solid(16, 50, 60, 70, 255);  // 4 x 4
    GifInfo info;
    info.canvas_width = 4, info.canvas_height = 4;
    // The second frame is clipped to 3 x 3, the largest area to restore. The third is larger, but
    // it is cleared and needs no saved copy.
    info.frames = {frame(100, 1, 1, 2, 2, 2), frame(100, -1, -1, 4, 4, 2), frame(100, 0, 0, 4, 4, 1)};
    ASSERT_EQ(saved_area_size(info), 9u * 4) << "the largest clipped area of the frames that restore";
    Pixels saved(saved_area_size(info));
    const Pixels overlay = solid(4, 1, 1, 1, 255);

    for (std::int32_t disposal : {2, 1, 0}) {
        Pixels canvas = original;
        const ClippedRect area = clip_to_canvas(1, 1, 2, 2, 4, 4);
        // The save has to come before the blend, which overwrites these pixels. dispose_frame sets
        // the byte count back to 0 once it has restored them, so one copy is not used twice.
        std::uint64_t saved_bytes = disposal == 2 ? save_area({canvas, 4, 4}, area, saved) : 0;
        ASSERT_TRUE(blend_frame({canvas, 4, 4}, {overlay, 2, 2}, 1, 1));
        dispose_frame({canvas, 4, 4}, disposal, area, saved, saved_bytes);
        EXPECT_EQ(saved_bytes, 0u);
        int changed = 0, cleared = 0;
        for (int i = 0; i < 16; ++i) {
            if (canvas[i * 4] != original[i * 4]) ++changed;
            if (canvas[i * 4 + 3] == 0) ++cleared;
        }
        EXPECT_EQ(changed, disposal == 2 ? 0 : 4) << disposal;
        EXPECT_EQ(cleared, disposal == 1 ? 4 : 0) << disposal;
    }

    // A save that did not fit leaves nothing to restore, and a mismatched size restores nothing.
    Pixels canvas = original;
    const ClippedRect whole = clip_to_canvas(0, 0, 4, 4, 4, 4);
    // The whole canvas needs 64 bytes and the buffer holds 36.
    EXPECT_EQ(save_area({canvas, 4, 4}, whole, saved), 0u);
    // 16 bytes would match a 2 x 2 area, not the 64 bytes of this one, so both the canvas and the
    // count are left alone.
    std::uint64_t saved_bytes = 16;
    std::fill(canvas.begin(), canvas.end(), 9);
    dispose_frame({canvas, 4, 4}, 2, whole, saved, saved_bytes);
    EXPECT_EQ(saved_bytes, 16u);
    EXPECT_EQ(canvas, Pixels(64, 9));
}

}  // namespace
}  // namespace lx::core
