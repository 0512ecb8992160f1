// Arbitrary bytes as a GIF: the structure reader stays inside the file and bounded, and the
// animation rules over whatever it finds stay in range, composing frames on a small canvas.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "lx/core/view/animation_rules.h"
#include "lx/core/readers/gif_structure.h"

// Drives the GIF reader and then the playback rules with the same input, aborting on the first
// broken rule so that the fuzzer records it. A file the reader rejects ends the run early, so the
// later checks work on frames already found to have a positive size and to end within the canvas.
// Timing and restart lookups run for each accepted file; composing needs a playable one with a
// small canvas. There one canvas is carried from frame to frame in the order save, blend, check,
// dispose.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lx::core;
    MemoryByteSource direct(data, size);
    BufferedByteSource buffered(direct, 1024);
    GifInfo info;
    if (!read_gif_info(buffered, info)) return 0;
    const auto n = static_cast<std::int32_t>(info.frames.size());
    if (n < 1 || info.frames.size() > max_gif_frames) std::abort();
    // Starting at -1 lets the first frame have index 0; after that indices must strictly rise,
    // though gaps such as 0, 2, 5 pass.
    std::int32_t previous_index = -1;
    for (const GifFrame& f : info.frames) {
        if (f.width <= 0 || f.height <= 0 || f.left + f.width > info.canvas_width ||
            f.top + f.height > info.canvas_height || f.image_index <= previous_index) {
            std::abort();
        }
        previous_index = f.image_index;
    }

    // The last value, about 1.1e12 ms, does not fit in 32 bits, so it exercises the 64-bit
    // arithmetic and long looping.
    for (std::int64_t elapsed : {std::int64_t{0}, std::int64_t{12345}, std::int64_t{1} << 40}) {
        const FrameTime t = frame_at_time(info.frames, info.loop_count, elapsed);
        if (t.index < 0 || t.index >= n || t.remaining_ms < 0) std::abort();
        const std::int32_t k = restart_frame(info.frames, info.canvas_width, info.canvas_height, t.index);
        if (k < 0 || k > t.index) std::abort();
    }

    // Compose every frame on a canvas of at most 64 x 64 as the player would, with filler pixels.
    if (!is_playable(info) || info.canvas_width > 64 || info.canvas_height > 64) return 0;
    const std::int32_t w = info.canvas_width, h = info.canvas_height;
    std::vector<std::uint8_t> canvas(static_cast<std::size_t>(w) * h * 4, 0);
    std::vector<std::uint8_t> saved(saved_area_size(info));
    std::uint64_t saved_bytes = 0;
    for (std::size_t i = 0; i < info.frames.size(); ++i) {
        const GifFrame& f = info.frames[i];
        const ClippedRect area = clip_to_canvas(f.left, f.top, f.width, f.height, w, h);
        // Must come before the blend, which draws over these pixels; dispose_frame gets the copy
        // afterwards.
        if (f.disposal == 2 && !saved.empty()) saved_bytes = save_area({canvas, w, h}, area, saved);
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(f.width) * f.height * 4);
        for (std::size_t p = 0; p < pixels.size(); ++p) pixels[p] = data[p % size];
        // p stands on the fourth byte, the alpha: a colour byte of 200 with alpha 50 becomes 50.
        for (std::size_t p = 3; p < pixels.size(); p += 4) {
            pixels[p - 1] = std::min(pixels[p - 1], pixels[p]);  // keep the pixels premultiplied
            pixels[p - 2] = std::min(pixels[p - 2], pixels[p]);
            pixels[p - 3] = std::min(pixels[p - 3], pixels[p]);
        }
        if (!blend_frame({canvas, w, h}, {pixels, f.width, f.height}, f.left, f.top)) std::abort();
        for (std::size_t p = 3; p < canvas.size(); p += 4) {
            if (canvas[p - 1] > canvas[p] || canvas[p - 2] > canvas[p] || canvas[p - 3] > canvas[p]) std::abort();
        }
        dispose_frame({canvas, w, h}, f.disposal, area, saved, saved_bytes);
    }
    return 0;
}
