/*
 * Copies rectangles of a picture into tiles on a worker thread and hands them out from a small
 * store. want replaces the wish list and trims the store; run picks the first wished tile not yet
 * held, copies it without the lock and posts a message; tile then returns it. mutex_ guards the
 * wish, the store, the frame and the failure, while size_, path_ and frame_index_ are set at
 * construction and read without it. The first failure ends copying for the life of the object.
 */
#include "src/win/decode/tile_source.h"

#include "src/win/decode/imaging_factory.h"

#include <objbase.h>

#include <algorithm>
#include <new>

namespace lx::win {

using lx::core::TileIndex;

TileSource::TileSource(Microsoft::WRL::ComPtr<IWICBitmapSource> frame, lx::core::PixelSize size, std::wstring path,
                       UINT frame_index)
    : frame_(std::move(frame)), size_(size), path_(std::move(path)), frame_index_(frame_index) {}

TileSource::~TileSource() {
    {
        // The flag is set under the lock so that it cannot slip in between the worker's check and
        // its sleep, which would lose the wake-up and leave join waiting for good.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // Waits out a copy or an opening under way, since run uses the members until it returns;
    // without a wish there was no thread to join.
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
    // Moving the tile to the back keeps held_ in order of use: with A, B, C held, asking for A
    // leaves B, C, A. found is a copy of the pointer because erase destroys the element it came
    // from.
    held_.erase(it);
    held_.push_back(found);
    return found;
}

std::uint64_t TileSource::held_bytes() const {
    std::lock_guard lock(mutex_);
    std::uint64_t bytes = 0;
    // pixels counts 32-bit values, so a tile of 256 by 256 adds 65536 * 4 = 262144 bytes.
    for (const auto& tile : held_) bytes += tile->pixels.size() * 4;
    return bytes;
}

HRESULT TileSource::failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

bool TileSource::holds_frame() const {
    std::lock_guard lock(mutex_);
    return frame_ != nullptr;
}

void TileSource::let_go_of_frame() {
    Microsoft::WRL::ComPtr<IWICBitmapSource> frame;
    {
        std::lock_guard lock(mutex_);
        frame.Swap(frame_);
        // Tells an opening already under way that its frame is out of date: run noted generation
        // 0, finds 1 here and does not store what it opened.
        ++frame_generation_;
        // A wish left from the last paint past fit would open it again at once.
        wanted_.clear();
    }
    // Released here, outside the lock: the codec's whole picture goes with it.
}

// The file's frame as the decode had it; ERROR_FILE_INVALID when the file no longer has its size.
HRESULT TileSource::open_frame(Microsoft::WRL::ComPtr<IWICImagingFactory>& factory,
                               Microsoft::WRL::ComPtr<IWICBitmapSource>& frame) const {
    HRESULT hr = factory ? S_OK : create_imaging_factory(factory);
    if (FAILED(hr)) return hr;
    Microsoft::WRL::ComPtr<IWICBitmapDecoder> decoder;
    Microsoft::WRL::ComPtr<IWICBitmapFrameDecode> decoded;
    if (FAILED(hr = factory->CreateDecoderFromFilename(path_.c_str(), nullptr, GENERIC_READ,
                                                       WICDecodeMetadataCacheOnDemand, &decoder)) ||
        FAILED(hr = decoder->GetFrame(frame_index_, &decoded)))
        return hr;
    UINT width = 0;
    UINT height = 0;
    if (FAILED(hr = decoded->GetSize(&width, &height))) return hr;
    // Another size would put the tile rectangles, worked out from size_, in the wrong places or
    // outside the picture.
    if (width != static_cast<UINT>(size_.width) || height != static_cast<UINT>(size_.height)) return HRESULT_FROM_WIN32(ERROR_FILE_INVALID);
    return WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, decoded.Get(), &frame);
}

void TileSource::run() {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    Microsoft::WRL::ComPtr<IWICImagingFactory> factory;  // made once the frame is opened again
    try {
        for (;;) {
            TileIndex next;
            HWND window = nullptr;
            UINT message = 0;
            // Held for the copy, so that letting the frame go never pulls it from under it.
            Microsoft::WRL::ComPtr<IWICBitmapSource> frame;
            std::uint64_t generation = 0;
            {
                std::unique_lock lock(mutex_);
                const auto missing = [&] {
                    return std::find_if(wanted_.begin(), wanted_.end(), [&](TileIndex index) {
                        return std::none_of(held_.begin(), held_.end(),
                                            [&](const auto& tile) { return tile->index == index; });
                    });
                };
                // The condition is checked under the lock before sleeping, so a wish made during a
                // copy is not missed. After a failure it is true just for stop_, which keeps the
                // thread from retrying in a loop.
                wake_.wait(lock, [&] { return stop_ || (FAILED(failure_) ? false : missing() != wanted_.end()); });
                if (stop_) break;
                next = *missing();
                window = window_;
                message = message_;
                frame = frame_;
                generation = frame_generation_;
            }
            // Opening runs without the lock, so want and tile do not wait for the file.
            if (!frame) {
                const HRESULT opened = open_frame(factory, frame);
                std::lock_guard lock(mutex_);
                if (FAILED(opened)) {
                    failure_ = opened;
                    continue;
                }
                ++frames_opened_;
                // Let go again meanwhile: the view no longer wants it.
                if (generation != frame_generation_) continue;
                frame_ = frame;
            }
            auto tile = std::make_shared<TilePixels>();
            tile->index = next;
            tile->rect = lx::core::tile_rect(next, size_);
            tile->pixels.resize(static_cast<std::size_t>(tile->rect.width) * static_cast<std::size_t>(tile->rect.height));
            const WICRect rect{tile->rect.left, tile->rect.top, tile->rect.width, tile->rect.height};
            const UINT stride = static_cast<UINT>(tile->rect.width) * 4;
            const HRESULT hr = frame->CopyPixels(&rect, stride, static_cast<UINT>(tile->pixels.size() * 4),
                                                  reinterpret_cast<BYTE*>(tile->pixels.data()));
            {
                std::lock_guard lock(mutex_);
                if (FAILED(hr)) {
                    failure_ = hr;
                    continue;
                }
                // No tile is held twice: this thread alone adds to held_, and it picks the next
                // tile after adding the last.
                held_.push_back(std::move(tile));
            }
            if (window != nullptr) PostMessageW(window, message, 0, 0);
        }
    } catch (const std::bad_alloc&) {
        std::lock_guard lock(mutex_);
        failure_ = E_OUTOFMEMORY;
    }
    // The factory must go before CoUninitialize, which is owed for S_FALSE as well as S_OK, but
    // not after a failed CoInitializeEx.
    factory.Reset();
    if (SUCCEEDED(com)) CoUninitialize();
}

}  // namespace lx::win
