#pragma once
// The pure rules of GIF animation: which frame shows at a given time, where a recomposition must
// start, and the pixel arithmetic of drawing and disposing frames on a premultiplied BGRA canvas.

#include "lx/core/readers/gif_structure.h"

#include <cstdint>
#include <span>

namespace lx::core {

// Delays of 10 ms or less are shown this long: files store 0 or 1 to mean "no particular delay",
// and taken literally they would spin.
constexpr std::int32_t minimum_gif_delay_ms = 100;

std::int32_t shown_delay_ms(const GifFrame& frame);

struct FrameTime {
    std::int32_t index = 0;
    std::int64_t remaining_ms = 0;  // time left in that frame; 0 when finished
    bool finished = false;
};

// The frame on screen `elapsed_ms` after frame 0 appeared, with `loop_count` plays (0 = forever).
FrameTime frame_at_time(std::span<const GifFrame> frames, std::int32_t loop_count, std::int64_t elapsed_ms);

// The earliest frame from which frames up to `target` must be recomposed on a cleared canvas to
// give the same picture: the nearest one at or before `target` that hides everything before it.
std::int32_t restart_frame(std::span<const GifFrame> frames, std::int32_t canvas_width, std::int32_t canvas_height,
                           std::int32_t target);

// Keeps the frames whose image the codec has, for a codec that counts fewer images than the file
// structure showed.
void keep_codec_frames(GifInfo& info, std::uint32_t codec_frame_count);

// A frame rectangle clipped to the canvas. A negative left or top becomes an offset into the
// frame's own pixels.
struct ClippedRect {
    std::int32_t x = 0;  // on the canvas
    std::int32_t y = 0;
    std::int32_t width = 0;  // 0 when nothing of the frame is on the canvas
    std::int32_t height = 0;
    std::int32_t source_x = 0;  // first pixel taken from the frame
    std::int32_t source_y = 0;
};

ClippedRect clip_to_canvas(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                           std::int32_t canvas_width, std::int32_t canvas_height);

// Bytes of a clipped area at 4 bytes a pixel.
std::uint64_t area_bytes(const ClippedRect& area);

// The buffer that holds the canvas under any frame that restores its area afterwards: the largest
// clipped area x 4 among frames with disposal 2; 0 when there is none.
std::uint64_t saved_area_size(const GifInfo& info);

// Premultiplied B, G, R, A pixels, rows of width x 4 bytes, no padding.
struct PixelView {
    std::span<std::uint8_t> pixels;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct ConstPixelView {
    std::span<const std::uint8_t> pixels;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Draws `frame` at (left, top) over the canvas, source over. False, touching nothing, when either
// buffer is smaller than its size says.
bool blend_frame(PixelView canvas, ConstPixelView frame, std::int32_t left, std::int32_t top);

// Copies the canvas area into `saved` row by row and returns the bytes saved; 0 when `saved` is too
// small or the canvas buffer is smaller than its size says.
std::uint64_t save_area(PixelView canvas, const ClippedRect& area, std::span<std::uint8_t> saved);

// Undoes a frame before the next is drawn: disposal 2 puts back the saved area when `saved_bytes`
// matches it (and empties it), disposal 1 clears the area to transparent, 0 leaves it.
void dispose_frame(PixelView canvas, std::int32_t disposal, const ClippedRect& area,
                   std::span<const std::uint8_t> saved, std::uint64_t& saved_bytes);

}  // namespace lx::core
