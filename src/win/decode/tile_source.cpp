#include "src/win/decode/tile_source.h"

#include <objbase.h>

#include <algorithm>
#include <new>

namespace lx::win {

using lx::core::TileIndex;

TileSource::TileSource(Microsoft::WRL::ComPtr<IWICBitmapSource> frame, lx::core::PixelSize size)
    : frame_(std::move(frame)), size_(size) {}

TileSource::~TileSource() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void TileSource::want(const std::vector<TileIndex>& tiles, HWND window, UINT message) {
    {
        std::lock_guard lock(mutex_);
        wanted_ = tiles;
        window_ = window;
        message_ = message;
        std::vector<TileIndex> held;
        held.reserve(held_.size());
        for (const auto& tile : held_) held.push_back(tile->index);
        const std::vector<TileIndex> dropped =
            lx::core::tiles_to_drop(held, tiles, size_, lx::core::tile_budget(tiles, size_));
        std::erase_if(held_, [&](const std::shared_ptr<const TilePixels>& tile) {
            return std::find(dropped.begin(), dropped.end(), tile->index) != dropped.end();
        });
        // Started with the first wish: a picture shown only at fit never holds a thread.
        if (!thread_.joinable() && !tiles.empty()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_all();
}

std::shared_ptr<const TilePixels> TileSource::tile(TileIndex index) {
    std::lock_guard lock(mutex_);
    const auto it = std::find_if(held_.begin(), held_.end(), [&](const auto& tile) { return tile->index == index; });
    if (it == held_.end()) return nullptr;
    // Used now: the last to be let go.
    std::shared_ptr<const TilePixels> found = *it;
    held_.erase(it);
    held_.push_back(found);
    return found;
}

std::uint64_t TileSource::held_bytes() const {
    std::lock_guard lock(mutex_);
    std::uint64_t bytes = 0;
    for (const auto& tile : held_) bytes += tile->pixels.size() * 4;
    return bytes;
}

HRESULT TileSource::failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

void TileSource::run() {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    try {
        for (;;) {
            TileIndex next;
            HWND window = nullptr;
            UINT message = 0;
            {
                std::unique_lock lock(mutex_);
                const auto missing = [&] {
                    return std::find_if(wanted_.begin(), wanted_.end(), [&](TileIndex index) {
                        return std::none_of(held_.begin(), held_.end(),
                                            [&](const auto& tile) { return tile->index == index; });
                    });
                };
                wake_.wait(lock, [&] { return stop_ || (FAILED(failure_) ? false : missing() != wanted_.end()); });
                if (stop_) break;
                next = *missing();
                window = window_;
                message = message_;
            }
            auto tile = std::make_shared<TilePixels>();
            tile->index = next;
            tile->rect = lx::core::tile_rect(next, size_);
            tile->pixels.resize(static_cast<std::size_t>(tile->rect.width) * static_cast<std::size_t>(tile->rect.height));
            const WICRect rect{tile->rect.left, tile->rect.top, tile->rect.width, tile->rect.height};
            const UINT stride = static_cast<UINT>(tile->rect.width) * 4;
            const HRESULT hr = frame_->CopyPixels(&rect, stride, static_cast<UINT>(tile->pixels.size() * 4),
                                                  reinterpret_cast<BYTE*>(tile->pixels.data()));
            {
                std::lock_guard lock(mutex_);
                if (FAILED(hr)) {
                    failure_ = hr;
                    continue;
                }
                held_.push_back(std::move(tile));
            }
            if (window != nullptr) PostMessageW(window, message, 0, 0);
        }
    } catch (const std::bad_alloc&) {
        std::lock_guard lock(mutex_);
        failure_ = E_OUTOFMEMORY;
    }
    if (SUCCEEDED(com)) CoUninitialize();
}

}  // namespace lx::win
