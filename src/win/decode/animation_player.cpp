/*
 * Plays a GIF by the clock: the time since start_ms_ selects the frame due, and one shared canvas
 * is brought to it by disposing of the frame before and composing the next. Nothing moves until
 * open has succeeded; the caller then calls advance again after the delay it returned. A pause
 * shifts the time origin, so no timer is kept per frame. A failed open resets everything, while a
 * failure during play ends it and leaves the canvas on view.
 */
#include "src/win/decode/animation_player.h"

#include <new>
#include <span>

#include "lx/core/view/animation_rules.h"
#include "lx/core/readers/byte_source.h"
#include "lx/core/files/format_table.h"
#include "src/win/decode/file_byte_source.h"
#include "src/win/decode/source_size.h"

namespace lx::win {

using Microsoft::WRL::ComPtr;

namespace {

bool read_structure(const std::wstring& path, lx::core::GifInfo& info) {
    FileByteSource file(path);  // closed again on return
    lx::core::BufferedByteSource buffered(file, 1024);
    return lx::core::read_gif_info(buffered, info);
}

}  // namespace

// The pause flags go with the buffers, so a hold left from one picture cannot affect the next.
void AnimationPlayer::reset() {
    bitmap_.Reset();
    decoder_.Reset();
    info_ = {};
    canvas_ = {};
    saved_area_ = {};
    frame_pixels_ = {};
    saved_bytes_ = 0;
    current_ = 0;
    active_ = paused_ = finished_ = false;
    start_ms_ = paused_elapsed_ms_ = 0;
    paused_by_minimise_ = false;
    delay_ms_ = 0;
}

bool AnimationPlayer::open(IWICImagingFactory* factory, const std::wstring& path, std::uint64_t now_ms) {
    try {
        return start(factory, path, now_ms);
    } catch (const std::bad_alloc&) {
        reset();  // no memory for the canvas or a frame: the picture stays still
        return false;
    }
}

bool AnimationPlayer::start(IWICImagingFactory* factory, const std::wstring& path, std::uint64_t now_ms) {
    reset();
    if (factory == nullptr || lx::core::format_family_of(path) != lx::core::FormatFamily::gif) return false;
    if (!read_structure(path, info_) || !lx::core::is_playable(info_)) {
        reset();
        return false;
    }
    UINT codec_frames = 0;
    if (FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                  WICDecodeMetadataCacheOnDemand, &decoder_)) ||
        FAILED(decoder_->GetFrameCount(&codec_frames)) || codec_frames == 0) {
        reset();
        return false;
    }
    lx::core::keep_codec_frames(info_, codec_frames);
    // Tested again because the codec's frame count has just been applied to the structure the
    // first test passed.
    if (!lx::core::is_playable(info_)) {
        reset();
        return false;
    }
    // Playable canvases are at most 8,388,608 pixels, so these sizes stay within 32 MiB.
    canvas_.assign(static_cast<std::size_t>(info_.canvas_width) * static_cast<std::size_t>(info_.canvas_height) * 4, 0);
    saved_area_.assign(static_cast<std::size_t>(lx::core::saved_area_size(info_)), 0);
    // Frame 0 is composed before the bitmap is made: the bitmap copies the canvas at that moment,
    // and later frames do not reach it.
    if (FAILED(compose(0)) ||
        FAILED(factory->CreateBitmapFromMemory(static_cast<UINT>(info_.canvas_width),
                                               static_cast<UINT>(info_.canvas_height), GUID_WICPixelFormat32bppPBGRA,
                                               static_cast<UINT>(info_.canvas_width) * 4,
                                               static_cast<UINT>(canvas_.size()), canvas_.data(), &bitmap_))) {
        reset();
        return false;
    }
    start_ms_ = now_ms;
    active_ = true;
    return true;
}

// Draws frame `index` over what the canvas holds, so the frame before it must already be disposed
// of. Decoding and conversion finish before the blend, so a codec failure leaves the canvas
// untouched.
HRESULT AnimationPlayer::compose(std::int32_t index) {
    const lx::core::GifFrame& frame = info_.frames[static_cast<std::size_t>(index)];
    lx::core::PixelView canvas{canvas_, info_.canvas_width, info_.canvas_height};
    if (frame.disposal == 2 && !saved_area_.empty()) {
        const lx::core::ClippedRect area = lx::core::clip_to_canvas(frame.left, frame.top, frame.width, frame.height,
                                                                    info_.canvas_width, info_.canvas_height);
        saved_bytes_ = lx::core::save_area(canvas, area, saved_area_);
    }

    ComPtr<IWICBitmapFrameDecode> decoded;
    // The codec counts every image descriptor, the empty ones left out of the frame list included.
    HRESULT hr = decoder_->GetFrame(static_cast<UINT>(frame.image_index), &decoded);
    UINT width = 0;
    UINT height = 0;
    if (SUCCEEDED(hr)) hr = usable_source_size(decoded.Get(), width, height);
    // The canvas covers every frame the file describes; a codec frame larger than it is refused
    // rather than given a buffer beyond the canvas's bound.
    if (SUCCEEDED(hr) && std::uint64_t{width} * height * 4 > canvas_.size()) hr = E_FAIL;
    ComPtr<IWICBitmapSource> converted;
    if (SUCCEEDED(hr)) hr = WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, decoded.Get(), &converted);
    if (SUCCEEDED(hr)) {
        // The buffer is reused from frame to frame, its rows packed without padding: a 100 x 50
        // frame takes 100 * 50 * 4 = 20,000 bytes.
        frame_pixels_.resize(static_cast<std::size_t>(width) * height * 4);
        hr = converted->CopyPixels(nullptr, width * 4, static_cast<UINT>(frame_pixels_.size()), frame_pixels_.data());
    }
    if (FAILED(hr)) return hr;
    const lx::core::ConstPixelView pixels{frame_pixels_, static_cast<std::int32_t>(width),
                                          static_cast<std::int32_t>(height)};
    return lx::core::blend_frame(canvas, pixels, frame.left, frame.top) ? S_OK : E_FAIL;
}

// Must run before the next compose, which may overwrite the saved area and its byte count.
void AnimationPlayer::dispose(std::int32_t index) {
    const lx::core::GifFrame& frame = info_.frames[static_cast<std::size_t>(index)];
    const lx::core::ClippedRect area = lx::core::clip_to_canvas(frame.left, frame.top, frame.width, frame.height,
                                                                info_.canvas_width, info_.canvas_height);
    lx::core::dispose_frame({canvas_, info_.canvas_width, info_.canvas_height}, frame.disposal, area, saved_area_,
                            saved_bytes_);
}

std::int64_t AnimationPlayer::advance(std::uint64_t now_ms, bool& changed) {
    changed = false;
    // Cleared first, so that frame_delay_ms also reads 0 when the call ends early or runs out of
    // memory.
    delay_ms_ = 0;
    if (!active_ || paused_) return 0;
    try {
        delay_ms_ = move_to(now_ms, changed);
    } catch (const std::bad_alloc&) {
        active_ = false;  // as a frame that cannot be decoded: the canvas keeps what it has
    }
    return delay_ms_;
}

std::int64_t AnimationPlayer::move_to(std::uint64_t now_ms, bool& changed) {
    // A clock reading before the start counts as 0 instead of wrapping to a huge unsigned time.
    const std::int64_t elapsed = now_ms > start_ms_ ? static_cast<std::int64_t>(now_ms - start_ms_) : 0;
    const lx::core::FrameTime due = lx::core::frame_at_time(info_.frames, info_.loop_count, elapsed);
    if (due.index != current_) {
        HRESULT hr = S_OK;
        if (due.index == current_ + 1) {
            dispose(current_);
            hr = compose(due.index);
        } else {
            // Back to the start, or frames passed over while the window was busy: recompose from the
            // nearest frame that hides everything before it.
            const std::int32_t from =
                lx::core::restart_frame(info_.frames, info_.canvas_width, info_.canvas_height, due.index);
            // Starts from a transparent canvas with no saved area. With frame 5 due and 3 as the
            // restart frame, the loop composes 3, disposes of 3, composes 4, disposes of 4 and
            // composes 5; the last frame stays undisposed for the next step.
            std::fill(canvas_.begin(), canvas_.end(), std::uint8_t{0});
            saved_bytes_ = 0;
            for (std::int32_t i = from; i <= due.index && SUCCEEDED(hr); ++i) {
                if (i > from) dispose(i - 1);
                hr = compose(i);
            }
        }
        current_ = due.index;
        // Set even when compose failed, since disposing or recomposing may already have altered
        // the canvas.
        changed = true;
        if (FAILED(hr)) {
            // The frame that could not be decoded stops the play; the canvas keeps what it has.
            active_ = false;
            return 0;
        }
    }
    finished_ = due.finished;
    if (finished_) return 0;
    // At least 1, because a return of 0 tells the caller that nothing follows.
    return due.remaining_ms < 1 ? 1 : due.remaining_ms;
}

void AnimationPlayer::set_paused(bool paused, std::uint64_t now_ms) {
    if (!active_ || paused_ == paused) return;
    if (paused) {
        paused_elapsed_ms_ = now_ms > start_ms_ ? now_ms - start_ms_ : 0;
    } else {
        // Moves the origin so that the elapsed time goes on where it stopped: started at 1000 and
        // held at 1300, 300 is kept; resumed at 5000, the start becomes 4700 and the elapsed time
        // is 300 again.
        start_ms_ = now_ms - paused_elapsed_ms_;
    }
    paused_ = paused;
}

bool AnimationPlayer::toggle_pause(std::uint64_t now_ms) {
    if (!active_) return false;
    set_paused(!paused_, now_ms);
    // The key overrides minimising: a play held by key is not resumed when the window is restored.
    paused_by_minimise_ = false;
    if (paused_) delay_ms_ = 0;
    return !paused_;
}

bool AnimationPlayer::window_minimised(bool minimised, std::uint64_t now_ms) {
    if (minimised) {
        // A play already paused is not marked as held by minimising, so restoring the window
        // leaves it paused. A second minimise message changes nothing either.
        if (active_ && !paused_) {
            set_paused(true, now_ms);
            paused_by_minimise_ = true;
        }
        return false;
    }
    if (!paused_by_minimise_) return false;
    paused_by_minimise_ = false;
    set_paused(false, now_ms);
    return true;
}

}  // namespace lx::win
