#pragma once
// The structure of a GIF that animation needs: canvas size, each frame's rectangle, delay,
// disposal and transparency, and the loop count. Pixels are left to the system's codec.

#include "lx/core/readers/byte_source.h"

#include <cstdint>
#include <vector>

namespace lx::core {

struct GifFrame {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t delay_ms = 0;  // 0 without a graphic control extension
    std::int32_t disposal = 0;  // 0 leave in place, 1 clear to transparent, 2 restore what was before
    bool transparent = false;
    // Position of this frame's image descriptor among all of the file's descriptors, counting the
    // empty ones that are left out: the codec's frame index.
    std::int32_t image_index = 0;
};

struct GifInfo {
    std::int32_t canvas_width = 0;  // the logical screen, enlarged to cover every frame
    std::int32_t canvas_height = 0;
    std::vector<GifFrame> frames;  // in file order, frames of zero width or height left out
    std::int32_t loop_count = 1;   // 0 = forever; 1 without a loop block
    bool has_loop_block = false;
};

constexpr std::size_t max_gif_frames = 1024;

// Walks the blocks of a GIF; a block running past the end ends the walk and keeps what was
// collected. False when the signature is wrong or no frame was found.
bool read_gif_info(ByteSource& source, GifInfo& info);

// At least two frames on a canvas of 1..4096 pixels each way and at most 8,388,608 pixels.
bool is_playable(const GifInfo& info);

}  // namespace lx::core
