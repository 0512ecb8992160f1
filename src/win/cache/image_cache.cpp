#include "src/win/cache/image_cache.h"

#include "src/win/decode/decode_image.h"
#include "src/win/decode/decode_requests.h"
#include "src/win/decode/imaging_factory.h"

#include <objbase.h>

#include <algorithm>

#include <thread>

namespace lx::win {
namespace {

std::int32_t pool_size() { return lx::core::decoder_pool_size(std::thread::hardware_concurrency()); }

}  // namespace

namespace {

// A picture in tiles holds the codec's frame (Wine's JPEG codec: the whole decoded picture) and
// room for its tiles besides the reduced picture; without the frame, the tiles it holds.
std::uint64_t frame_and_tile_room(const DecodedImage& image) {
    return lx::core::decoded_bytes(image.source_size.width, image.source_size.height, false) +
           lx::core::tile_budget_floor_bytes;
}

}  // namespace

std::uint64_t charged_bytes(const DecodedImage& image) {
    if (FAILED(image.result)) return 0;
    const lx::core::PixelSize screen = image.screen && !image.source_in_screen ? image.screen->surface.size()
                                                                                : lx::core::PixelSize{};
    const std::uint64_t tiles =
        !image.tiles ? 0 : image.tiles->holds_frame() ? frame_and_tile_room(image) : image.tiles->held_bytes();
    return image.pixel_bytes() + lx::core::decoded_bytes(screen.width, screen.height, false) + tiles;
}

std::uint64_t spare_bytes(const DecodedImage& image) {
    if (FAILED(image.result) || !image.tiles || !image.tiles->holds_frame()) return 0;
    const std::uint64_t room = frame_and_tile_room(image);
    return room - std::min(room, image.tiles->held_bytes());
}

void let_go_of_spare(const DecodedImage& image) {
    if (image.tiles) image.tiles->let_go_of_frame();
}

std::uint64_t decode_need_bytes(const DecodedImage& image) {
    if (FAILED(image.result)) return 0;
    const std::uint64_t charged = charged_bytes(image);
    if (image.embedded_preview) return charged;  // the small preview alone was decoded
    return std::max(charged, lx::core::decoded_bytes(image.source_size.width, image.source_size.height, image.wide_pixels));
}

bool WicPrefetchBackend::begin() {
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return false;
    Microsoft::WRL::ComPtr<IWICImagingFactory> factory;
    if (FAILED(create_imaging_factory(factory))) {
        CoUninitialize();
        return false;
    }
    try {
        std::lock_guard lock(factories_mutex_);
        factories_[GetCurrentThreadId()] = std::move(factory);
    } catch (const std::bad_alloc&) {
        factory.Reset();
        CoUninitialize();
        return false;
    }
    return true;
}

IWICImagingFactory* WicPrefetchBackend::factory_of_this_thread() {
    std::lock_guard lock(factories_mutex_);
    const auto it = factories_.find(GetCurrentThreadId());
    return it == factories_.end() ? nullptr : it->second.Get();
}

namespace {

// A size in one word, so the window may change it while the worker reads it: width in the high
// half, height in the low; 0 for none.
std::uint64_t packed(lx::core::PixelSize size) {
    return size.valid() ? std::uint64_t{static_cast<std::uint32_t>(size.width)} << 32 | static_cast<std::uint32_t>(size.height)
                        : 0;
}

lx::core::PixelSize unpacked(std::uint64_t word) {
    return {static_cast<std::int32_t>(word >> 32), static_cast<std::int32_t>(word & 0xFFFFFFFFu)};
}

}  // namespace

DecodedImage WicPrefetchBackend::decode(const lx::core::PrefetchJob& job) {
    const DecodeRequest request = prefetch_request(job, unpacked(screen_area_.load(std::memory_order_relaxed)),
                                                   unpacked(largest_picture_.load(std::memory_order_relaxed)),
                                                   tiles_.load(std::memory_order_relaxed));
    DecodedImage image;
    // A failed decode writes none of the picture fields, so the fresh record stays the empty one.
    // A thread that began holds its factory until it ends, so the pointer outlives the decode.
    image.result = decode_image(factory_of_this_thread(), job.key.path, request, image,
                                job.measure_memory ? &image.memory : nullptr,
                                job.measure_stages ? &image.stages : nullptr);
    return image;
}

DecodedImage WicPrefetchBackend::failed(const lx::core::PrefetchJob&, lx::core::DecodeFault fault) {
    DecodedImage image;
    image.result = fault == lx::core::DecodeFault::out_of_memory ? E_OUTOFMEMORY : E_UNEXPECTED;
    return image;
}

void WicPrefetchBackend::set_screen_area(lx::core::PixelSize area) {
    screen_area_.store(packed(area), std::memory_order_relaxed);
}

void WicPrefetchBackend::set_largest_picture(lx::core::PixelSize largest) {
    largest_picture_.store(packed(largest), std::memory_order_relaxed);
}

void WicPrefetchBackend::notify(const lx::core::NotifyTarget& target) {
    PostMessageW(reinterpret_cast<HWND>(target.window), target.message, 0, 0);
}

void WicPrefetchBackend::end() {
    Microsoft::WRL::ComPtr<IWICImagingFactory> factory;
    {
        std::lock_guard lock(factories_mutex_);
        if (const auto it = factories_.find(GetCurrentThreadId()); it != factories_.end()) {
            factory = std::move(it->second);
            factories_.erase(it);
        }
    }
    factory.Reset();  // released before the thread leaves COM
    CoUninitialize();
}

ImageCache::ImageCache() : ImageCache(new WicPrefetchBackend) {}

ImageCache::ImageCache(WicPrefetchBackend* backend)
    : PrefetchCache(std::unique_ptr<lx::core::PrefetchBackend<DecodedImage>>(backend), pool_size()),
      wic_backend_(backend) {}

ImageCache::ImageCache(std::unique_ptr<lx::core::PrefetchBackend<DecodedImage>> backend)
    : PrefetchCache(std::move(backend), pool_size()) {}

bool ImageCache::start(HWND window, UINT message, lx::core::PixelSize box, std::uint64_t budget, bool high_quality,
                       std::int32_t color_mode, const std::wstring& monitor_profile, std::uint32_t precision) {
    lx::core::CacheSettings settings;
    settings.box_width = box.width;
    settings.box_height = box.height;
    settings.budget = budget;
    settings.high_quality = high_quality;
    settings.color_mode = color_mode;
    settings.monitor_profile = monitor_profile;
    settings.precision = precision;
    // Wine's JPEG codec holds the whole picture while it decodes (96 MB at 24 megapixels): before
    // the first decode has told so, the folder's first neighbours must not all start beside it.
    settings.first_decode_alone = true;
    return start({reinterpret_cast<std::uintptr_t>(window), message}, settings);
}

void ImageCache::set_notify_target(HWND window, UINT message) {
    set_notify_target({reinterpret_cast<std::uintptr_t>(window), message});
}

void ImageCache::set_screen_area(lx::core::PixelSize area) {
    if (wic_backend_ != nullptr) wic_backend_->set_screen_area(area);
}

void ImageCache::set_largest_picture(lx::core::PixelSize largest) {
    if (wic_backend_ != nullptr) wic_backend_->set_largest_picture(largest);
}

void ImageCache::set_tiles(bool on) {
    if (wic_backend_ != nullptr) wic_backend_->set_tiles(on);
}

}  // namespace lx::win
