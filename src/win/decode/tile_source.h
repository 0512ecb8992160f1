#pragma once
// The full-size pixels of a huge picture, tile by tile, while it is shown past fit. It holds the
// codec's frame open (through WIC's converter to 32bppPBGRA) and copies each wanted tile's
// rectangle out on a thread of its own, so the window never waits for a tile; a tile that arrives
// is announced by a posted message, and the presenter draws what has arrived over the reduced
// picture. What it holds is the tiles in view with their margin, within the tile budget
// (lx/core/view/tile_plan.h), and the frame: the codec's own need, which Under Wine's JPEG codec
// is the whole decoded picture. The frame may be let go while the tiles stay (the picture is only
// held, back at fit, and the cache's budget is short): a tile wanted later that is not held opens
// the file's frame again on the same thread, so the window never waits for it either. Shared by
// every copy of the picture's record; the thread ends with the last of them.

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lx/core/view/tile_plan.h"

namespace lx::win {

struct TilePixels {
    lx::core::TileIndex index;
    lx::core::PixelRect rect;           // in the file's layout
    std::vector<std::uint32_t> pixels;  // 32bppPBGRA, rect.width a row, in the file's layout
};

class TileSource {
public:
    // `frame`: the picture at full size in 32bppPBGRA, its CopyPixels safe from another thread
    // (every WIC object made in the multithreaded apartment is); `size` its size; `path` and
    // `frame_index` where it is opened again once let go.
    TileSource(Microsoft::WRL::ComPtr<IWICBitmapSource> frame, lx::core::PixelSize size, std::wstring path,
               UINT frame_index);
    ~TileSource();
    TileSource(const TileSource&) = delete;
    TileSource& operator=(const TileSource&) = delete;

    lx::core::PixelSize size() const { return size_; }

    // The tiles the view wants, nearest its centre first; those not held are copied in that order,
    // and `window` gets `message` as each arrives. Held tiles past the budget that the view no
    // longer wants are let go.
    void want(const std::vector<lx::core::TileIndex>& tiles, HWND window, UINT message);
    // The tile's pixels if they have arrived; null otherwise.
    std::shared_ptr<const TilePixels> tile(lx::core::TileIndex index);
    // Bytes of the tiles held now.
    std::uint64_t held_bytes() const;
    // The first failure of a copy (S_OK while none): no more tiles are copied after it.
    HRESULT failure() const;
    // Whether the codec's frame is held now.
    bool holds_frame() const;
    // Lets the frame go (after a copy under way) and forgets the view's wish; the tiles stay. The
    // next wish of a tile not held opens the frame again.
    void let_go_of_frame();
    // How often the frame was opened: 1 from the decode, one more for each opening again.
    std::uint32_t frames_opened() const { return frames_opened_.load(); }

private:
    void run();
    HRESULT open_frame(Microsoft::WRL::ComPtr<IWICImagingFactory>& factory,
                       Microsoft::WRL::ComPtr<IWICBitmapSource>& frame) const;

    Microsoft::WRL::ComPtr<IWICBitmapSource> frame_;  // null once let go
    lx::core::PixelSize size_;
    std::wstring path_;
    UINT frame_index_ = 0;
    std::uint64_t frame_generation_ = 0;  // raised when the frame is let go
    std::atomic<std::uint32_t> frames_opened_{1};
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<lx::core::TileIndex> wanted_;                 // the view's, in order
    std::vector<std::shared_ptr<const TilePixels>> held_;     // oldest use first
    HWND window_ = nullptr;
    UINT message_ = 0;
    bool stop_ = false;
    HRESULT failure_ = S_OK;
    std::thread thread_;
};

}  // namespace lx::win
