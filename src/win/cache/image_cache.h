#pragma once
// The decoded-picture cache of the window and its pool of prefetch workers: the portable cache over
// DecodedImage records, with workers (decoder_pool_size of the machine's processors) that each join
// COM as a multithreaded apartment, decode with their own imaging factory and post the window a
// message after each stored picture.
//
// Operations the window uses (all from its own thread): start, stop, set_notify_target,
// set_measure_memory, set_measure_stages, set_decode_box, set_monitor_profile, set_screen_area,
// set_largest_picture, set_plan, peek, holds, is_coming, total_bytes, counters, let_go_of_file
// (before Delete moves the file). The window never waits for the worker: its note brings each
// picture.

#include "lx/core/cache/prefetch_cache.h"
#include "lx/core/view/show_state.h"
#include "lx/core/view/viewport.h"
#include "src/win/decode/decoded_image.h"
#include "src/win/window/window_messages.h"

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace lx::win {

// Memory a record is charged against the cache's budget: its pixels and its layout for the window,
// once when the one reads the other's, and a huge picture's tiles: while it holds the codec's frame
// that frame and the tile budget, once it let the frame go the tiles it holds; nothing for a failed
// decode. It changes when the frame is let go or opened again.
std::uint64_t charged_bytes(const DecodedImage& image);
// What the record gives up when it lets go of its spare: a huge picture's codec frame (with the
// room for tiles still to come), its tiles staying. 0 for any other record.
std::uint64_t spare_bytes(const DecodedImage& image);
void let_go_of_spare(const DecodedImage& image);
// What the decode of `image` held while it ran, as the prefetch pool reserves it for the next
// decode: the whole frame at 4 bytes a pixel (8 after the 16-bit chain), as a codec that decodes all
// of it while it opens holds it (Wine's JPEG codec does), or the record's own charge when more; a
// file's own small preview standing in only its charge; nothing for a failed decode.
std::uint64_t decode_need_bytes(const DecodedImage& image);

// The workers' side on Windows. Each worker thread joins COM and makes its imaging factory in
// begin, decodes with it, and releases it in end; one backend serves the whole pool.
class WicPrefetchBackend final : public lx::core::PrefetchBackend<DecodedImage> {
public:
    bool begin() override;
    // decode_image with the prefetch target (materialized), stopping between bands once the job is
    // no longer wanted; a failure leaves an empty record with the code in `result`.
    DecodedImage decode(const lx::core::PrefetchJob& job) override;
    // The empty record with E_OUTOFMEMORY for a decode that ran out of memory, else E_UNEXPECTED.
    DecodedImage failed(const lx::core::PrefetchJob& job, lx::core::DecodeFault fault) override;
    void notify(const lx::core::NotifyTarget& target) override;
    void end() override;
    // The client area the GDI presenter shows pictures in: each decode is then also laid out for it
    // (DecodedImage::screen; see DecodeRequest::screen_area), a picture reduced to the box at the
    // size it covers there. Empty (the start): not laid out. Any thread.
    void set_screen_area(lx::core::PixelSize area);
    // The largest picture the window's presenter holds: full-size decodes are made at most that
    // large, keeping their proportions. Empty (the start): no limit. Any thread.
    void set_largest_picture(lx::core::PixelSize largest);
    // Whether the presenter draws a huge picture's tiles: full-size decodes of one are then made in
    // tiles (DecodedImage::tiles). Off at the start. Any thread.
    void set_tiles(bool on) { tiles_.store(on, std::memory_order_relaxed); }

private:
    IWICImagingFactory* factory_of_this_thread();

    std::mutex factories_mutex_;
    std::map<DWORD, Microsoft::WRL::ComPtr<IWICImagingFactory>> factories_;  // by worker thread
    std::atomic<std::uint64_t> screen_area_{0};      // width in the high half, height in the low
    std::atomic<std::uint64_t> largest_picture_{0};  // likewise
    std::atomic<bool> tiles_{false};
};

// The show rules read it through lx::core::ShowCache (show_state.h).
class ImageCache : public lx::core::PrefetchCache<DecodedImage>, public lx::core::ShowCache {
public:
    // A pool of decoder_pool_size(processors) workers.
    ImageCache();
    // With another decode and notification (tests), as large a pool.
    explicit ImageCache(std::unique_ptr<lx::core::PrefetchBackend<DecodedImage>> backend);

    using PrefetchCache::set_notify_target;
    using PrefetchCache::start;
    // False when the worker thread cannot be created: the window then decodes every picture itself.
    bool start(HWND window, UINT message, lx::core::PixelSize box, std::uint64_t budget, bool high_quality,
               std::int32_t color_mode, const std::wstring& monitor_profile, std::uint32_t precision);
    void set_notify_target(HWND window, UINT message);
    // See WicPrefetchBackend::set_screen_area and set_largest_picture; nothing with another backend.
    void set_screen_area(lx::core::PixelSize area);
    void set_largest_picture(lx::core::PixelSize largest);
    void set_tiles(bool on);

    bool ready(const lx::core::CacheKey& key) const override { return holds(key); }
    bool coming(const lx::core::CacheKey& key) const override { return is_coming(key); }

private:
    // Takes ownership of `backend` and keeps a way to reach it.
    explicit ImageCache(WicPrefetchBackend* backend);

    WicPrefetchBackend* wic_backend_ = nullptr;  // owned by the cache; null with another backend
};

}  // namespace lx::win
