#pragma once
// Plays an animated GIF: the file's structure comes from the program's own reader, each frame's
// pixels from the system codec when the frame is reached, and the frames are composed on one
// canvas that the renderer shows. Only the window's thread uses it.

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lx/core/readers/gif_structure.h"

namespace lx::win {

class AnimationPlayer {
public:
    // Starts playing an animated GIF at `now_ms`, frame 0 composed; false (and inactive) for any
    // other file, a GIF that is not playable, or a frame 0 the codec cannot give.
    bool open(IWICImagingFactory* factory, const std::wstring& path, std::uint64_t now_ms);
    // Moves to the frame due at `now_ms`. Returns the milliseconds until the next change, or 0 when
    // nothing is to follow (inactive, paused, finished, or a frame failed and stopped the play).
    std::int64_t advance(std::uint64_t now_ms, bool& changed);
    // Holds or resumes the play; the frame on screen keeps its remaining time.
    void set_paused(bool paused, std::uint64_t now_ms);
    // The pause key: holds or resumes the play, whatever minimising held. True when it resumed, and
    // the caller moves it on.
    bool toggle_pause(std::uint64_t now_ms);
    // The window was minimised (a playing animation is held) or restored (what minimising held
    // resumes). True when it resumed, and the caller moves it on.
    bool window_minimised(bool minimised, std::uint64_t now_ms);
    void reset();
    // The milliseconds until the next frame as the last advance found them; 0 while none follows.
    std::int64_t frame_delay_ms() const { return delay_ms_; }

    bool active() const { return active_; }
    bool paused() const { return paused_; }
    bool finished() const { return finished_; }
    std::int32_t current() const { return current_; }
    std::int32_t frame_count() const { return static_cast<std::int32_t>(info_.frames.size()); }
    std::int32_t canvas_width() const { return info_.canvas_width; }
    std::int32_t canvas_height() const { return info_.canvas_height; }
    // The composed canvas, rows of canvas width × 4 bytes of premultiplied BGRA.
    const std::uint8_t* canvas() const { return canvas_.data(); }
    // A bitmap over the canvas as it was after frame 0; the renderer's first picture of the play.
    IWICBitmap* bitmap() const { return bitmap_.Get(); }

private:
    bool start(IWICImagingFactory* factory, const std::wstring& path, std::uint64_t now_ms);
    std::int64_t move_to(std::uint64_t now_ms, bool& changed);
    HRESULT compose(std::int32_t index);
    void dispose(std::int32_t index);

    Microsoft::WRL::ComPtr<IWICBitmapDecoder> decoder_;
    Microsoft::WRL::ComPtr<IWICBitmap> bitmap_;
    lx::core::GifInfo info_;
    std::vector<std::uint8_t> canvas_;
    std::vector<std::uint8_t> saved_area_;
    std::uint64_t saved_bytes_ = 0;
    std::vector<std::uint8_t> frame_pixels_;
    std::int32_t current_ = 0;
    bool active_ = false;
    bool paused_ = false;
    bool finished_ = false;
    std::uint64_t start_ms_ = 0;
    std::uint64_t paused_elapsed_ms_ = 0;
    bool paused_by_minimise_ = false;
    std::int64_t delay_ms_ = 0;
};

}  // namespace lx::win
