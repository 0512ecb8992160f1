#pragma once
// The picture a presenter draws, as the window handed it over: the pixels (with the bytes an
// unevaluated source still reads from), their sizes, the orientation to draw them with and the view.
// Both presenters keep one. It answers only where the presenter draws; what is on screen is the
// window's record (EntryState). Only the window's thread touches it.

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "lx/core/view/viewport.h"
#include "src/win/decode/decoded_image.h"

namespace lx::win {

struct DrawnPicture {
    // Declared first, so that the bytes outlive the source that reads them.
    std::shared_ptr<const std::vector<std::uint8_t>> preview_bytes;
    Microsoft::WRL::ComPtr<IWICBitmapSource> source;
    lx::core::PixelSize decoded_size;
    lx::core::PixelSize source_size;
    std::int32_t orientation = 1;
    lx::core::ViewState view;
    std::shared_ptr<TileSource> tiles;  // a huge picture's full detail; see DecodedImage::tiles

    // The pixels, sizes and orientation of `image`; the view stays.
    void take(const DecodedImage& image) {
        source = image.source;
        preview_bytes = image.preview_bytes;
        decoded_size = image.decoded_size;
        source_size = image.source_size;
        orientation = image.orientation;
        tiles = image.tiles;
    }
    // The pixels could not be pulled: nothing is drawn until the next picture.
    void drop_pixels() {
        source.Reset();
        preview_bytes.reset();
        tiles.reset();
    }
    bool drawable() const { return source && decoded_size.valid(); }
    // The file's size, turned on its side for orientations 5 to 8.
    lx::core::PixelSize display_size() const { return lx::core::oriented_size(source_size, orientation); }
    // Where the picture lies in a client area of `area`, and at what scale.
    lx::core::RectF rect_in(lx::core::PixelSize area) const { return lx::core::place(view, display_size(), area); }
    float scale_in(lx::core::PixelSize area) const {
        return lx::core::effective_scale(view, display_size(), area);
    }
};

}  // namespace lx::win
