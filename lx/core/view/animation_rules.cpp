/*
 * Works out which GIF frame is due and composes frames on a canvas of four bytes a pixel. For a
 * given time frame_at_time names the target and restart_frame the frame from which to start
 * composing. For a frame with disposal 2, save_area must run before blend_frame, and dispose_frame
 * then puts the area back before the next frame is drawn. The disposal codes here are not the
 * numbers of the GIF format: 1 clears and 2 restores. Drawing, saving and disposing check the
 * buffers before touching a pixel.
 */
#include "lx/core/view/animation_rules.h"

#include <algorithm>
#include <cstring>

namespace lx::core {

// Negative delays get the minimum too, so the result is always positive; 10 becomes 100, while 11
// stays 11.
std::int32_t shown_delay_ms(const GifFrame& frame) {
    return frame.delay_ms <= 10 ? minimum_gif_delay_ms : frame.delay_ms;
}

// With delays of 100 and 200 ms and two plays, 350 ms is 50 ms into the second play: frame 0 with
// 50 ms left. At 600 ms both plays are over and the last frame stays, marked finished.
FrameTime frame_at_time(std::span<const GifFrame> frames, std::int32_t loop_count, std::int64_t elapsed_ms) {
    // Returning here also keeps the modulo below from dividing by a total of zero.
    if (frames.empty()) return FrameTime{0, 0, true};
    // Every shown delay is positive, so the total is too; 64 bits hold any sum of 32-bit delays.
    std::int64_t total = 0;
    for (const GifFrame& f : frames) total += shown_delay_ms(f);
    const std::int64_t elapsed = std::max<std::int64_t>(elapsed_ms, 0);
    // elapsed < loop_count x total, asked without forming the product.
    if (loop_count <= 0 || elapsed / loop_count < total) {
        // The time within the current play is less than the total, so the loop below always finds
        // its frame.
        std::int64_t t = elapsed % total;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const std::int64_t delay = shown_delay_ms(frames[i]);
            if (t < delay) return FrameTime{static_cast<std::int32_t>(i), delay - t, false};
            t -= delay;
        }
    }
    return FrameTime{static_cast<std::int32_t>(frames.size() - 1), 0, true};
}

namespace {

bool covers_canvas(const GifFrame& f, std::int32_t canvas_width, std::int32_t canvas_height) {
    // The sums are widened to 64 bits because left + width may pass the 32-bit range.
    return f.left <= 0 && f.top <= 0 && std::int64_t{f.left} + f.width >= canvas_width &&
           std::int64_t{f.top} + f.height >= canvas_height;
}

}  // namespace

// Walks back from the target and stops at the first frame that needs nothing drawn earlier. Frame
// 0 is the fallback, also for a target outside the list.
std::int32_t restart_frame(std::span<const GifFrame> frames, std::int32_t canvas_width, std::int32_t canvas_height,
                           std::int32_t target) {
    if (target <= 0 || static_cast<std::size_t>(target) >= frames.size()) return 0;
    for (std::int32_t m = target; m >= 1; --m) {
        const GifFrame& f = frames[static_cast<std::size_t>(m)];
        const GifFrame& before = frames[static_cast<std::size_t>(m - 1)];
        // A full-canvas frame without transparency overwrites whatever was there.
        if (covers_canvas(f, canvas_width, canvas_height) && !f.transparent) return m;
        // Once a full-canvas frame with disposal 1 is undone the canvas is all transparent, the
        // same as a freshly cleared one.
        if (covers_canvas(before, canvas_width, canvas_height) && before.disposal == 1) return m;
    }
    return 0;
}

// The remaining frames keep their order and their image_index, so a position in the list need not
// equal the codec's index. The list can end up empty.
void keep_codec_frames(GifInfo& info, std::uint32_t codec_frame_count) {
    std::erase_if(info.frames, [&](const GifFrame& f) {
        return f.image_index < 0 || static_cast<std::uint32_t>(f.image_index) >= codec_frame_count;
    });
}

// On a canvas 30 wide, a frame at left -10 with width 50 gives x 0, width 30 and source_x 10.
ClippedRect clip_to_canvas(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                           std::int32_t canvas_width, std::int32_t canvas_height) {
    const std::int64_t x0 = std::max<std::int64_t>(left, 0);
    const std::int64_t y0 = std::max<std::int64_t>(top, 0);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{left} + width, canvas_width);
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{top} + height, canvas_height);
    // Frames that miss the canvas or only touch its edge give an all-zero rectangle, over which
    // the row loops do nothing.
    if (x1 <= x0 || y1 <= y0) return ClippedRect{};
    return ClippedRect{static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0), static_cast<std::int32_t>(x1 - x0),
                       static_cast<std::int32_t>(y1 - y0), static_cast<std::int32_t>(x0 - left),
                       static_cast<std::int32_t>(y0 - top)};
}

std::uint64_t area_bytes(const ClippedRect& area) {
    // Without this test a negative side would turn into a huge unsigned number.
    if (area.width <= 0 || area.height <= 0) return 0;
    return static_cast<std::uint64_t>(area.width) * static_cast<std::uint64_t>(area.height) * 4;
}

// The largest area is enough, not the sum, because a saved area is put back before the next frame
// is drawn.
std::uint64_t saved_area_size(const GifInfo& info) {
    std::uint64_t largest = 0;
    for (const GifFrame& f : info.frames) {
        if (f.disposal != 2) continue;
        const ClippedRect area =
            clip_to_canvas(f.left, f.top, f.width, f.height, info.canvas_width, info.canvas_height);
        largest = std::max(largest, area_bytes(area));
    }
    return largest;
}

namespace {

// The buffer holds every pixel that its width and height promise.
template <typename View>
bool complete(const View& v) {
    if (v.width < 0 || v.height < 0) return false;
    // An empty view needs no pixels, and leaving here keeps a zero width out of the division
    // below.
    if (v.width == 0 || v.height == 0) return true;
    // Divided rather than multiplied: width x height x 4 can pass 64 bits for 32-bit sides.
    return v.pixels.size() / 4 / static_cast<std::uint64_t>(v.width) >= static_cast<std::uint64_t>(v.height);
}

// The copy loops trust the area they are given, so this test must pass before a row is touched.
bool inside(const PixelView& canvas, const ClippedRect& a) {
    return a.x >= 0 && a.y >= 0 && a.width >= 0 && a.height >= 0 &&
           std::int64_t{a.x} + a.width <= canvas.width && std::int64_t{a.y} + a.height <= canvas.height;
}

// The 64-bit parameters keep y * width from overflowing when both are large 32-bit values.
std::size_t pixel_offset(std::int64_t x, std::int64_t y, std::int64_t width) {
    return static_cast<std::size_t>((y * width + x) * 4);
}

}  // namespace

bool blend_frame(PixelView canvas, ConstPixelView frame, std::int32_t left, std::int32_t top) {
    if (!complete(canvas) || !complete(frame)) return false;
    const ClippedRect a = clip_to_canvas(left, top, frame.width, frame.height, canvas.width, canvas.height);
    for (std::int32_t row = 0; row < a.height; ++row) {
        std::uint8_t* dst = canvas.pixels.data() + pixel_offset(a.x, std::int64_t{a.y} + row, canvas.width);
        const std::uint8_t* src =
            frame.pixels.data() + pixel_offset(a.source_x, std::int64_t{a.source_y} + row, frame.width);
        std::int32_t i = 0;
        while (i < a.width) {
            const std::uint8_t alpha = src[std::size_t(i) * 4 + 3];
            std::int32_t run = i + 1;
            if (alpha == 255 || alpha == 0) {  // opaque runs are copied and clear runs skipped at once
                while (run < a.width && src[std::size_t(run) * 4 + 3] == alpha) ++run;
                // With alpha 255 nothing of the canvas shows through, so a plain copy equals the
                // blend. A clear run leaves the canvas as it is.
                if (alpha == 255) std::memcpy(dst + std::size_t(i) * 4, src + std::size_t(i) * 4, std::size_t(run - i) * 4);
            } else {
                std::uint8_t* d = dst + std::size_t(i) * 4;
                const std::uint8_t* s = src + std::size_t(i) * 4;
                for (int c = 0; c < 4; ++c) {
                    // The source is already multiplied by its alpha, so only the canvas is scaled;
                    // adding 127 rounds to nearest. A canvas value of 200 under alpha 128 keeps
                    // 25527 / 255 = 100, and a source value of 100 brings it to 200.
                    const unsigned kept = (d[c] * (255u - alpha) + 127u) / 255u;
                    // The cap stops a sum above 255 from wrapping round to a dark value, as when a
                    // source colour is larger than its alpha.
                    d[c] = static_cast<std::uint8_t>(std::min(255u, kept + s[c]));
                }
            }
            i = run;
        }
    }
    return true;
}

// The returned count is what dispose_frame expects as saved_bytes. An empty area also returns 0,
// with nothing to copy.
std::uint64_t save_area(PixelView canvas, const ClippedRect& area, std::span<std::uint8_t> saved) {
    const std::uint64_t bytes = area_bytes(area);
    if (!complete(canvas) || !inside(canvas, area) || saved.size() < bytes) return 0;
    const std::size_t row_bytes = static_cast<std::size_t>(area.width) * 4;
    for (std::int32_t row = 0; row < area.height; ++row) {
        std::memcpy(saved.data() + row * row_bytes,
                    canvas.pixels.data() + pixel_offset(area.x, std::int64_t{area.y} + row, canvas.width), row_bytes);
    }
    return bytes;
}

void dispose_frame(PixelView canvas, std::int32_t disposal, const ClippedRect& area,
                   std::span<const std::uint8_t> saved, std::uint64_t& saved_bytes) {
    if (!complete(canvas) || !inside(canvas, area)) return;
    const std::size_t row_bytes = static_cast<std::size_t>(area.width) * 4;
    if (disposal == 2) {
        // A count that differs from this area's size means the save failed or belongs to another
        // area, so the canvas is left alone.
        if (saved_bytes != area_bytes(area) || saved.size() < saved_bytes) return;
        for (std::int32_t row = 0; row < area.height; ++row) {
            std::memcpy(canvas.pixels.data() + pixel_offset(area.x, std::int64_t{area.y} + row, canvas.width),
                        saved.data() + row * row_bytes, row_bytes);
        }
        // Marks the save as used, so it cannot be put back a second time over later frames.
        saved_bytes = 0;
    } else if (disposal == 1) {
        for (std::int32_t row = 0; row < area.height; ++row) {
            std::memset(canvas.pixels.data() + pixel_offset(area.x, std::int64_t{area.y} + row, canvas.width), 0,
                        row_bytes);
        }
    }
}

}  // namespace lx::core
