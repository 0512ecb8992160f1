#pragma once
// The decoded-picture record that travels from the decode chain through the cache to the renderer,
// and the request that asks for one decode.

#include "lx/core/decode/decode_memory.h"
#include "lx/core/decode/preview_choice.h"
#include "lx/core/measure/timing_probe.h"
#include "lx/core/view/viewport.h"
#include "src/win/draw/screen_picture.h"
#include "src/win/decode/tile_source.h"

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lx::win {

// A value type: copying it adds a reference to `source` and a share of `preview_bytes`. A default-built
// record is the empty one (before a decode, and what a failed decode leaves; the caller then
// stores the failure code in `result`).
struct DecodedImage {
    // Embedded preview bytes (a camera RAW file's, or a JPEG's own preview) that an unevaluated `source` still reads from;
    // null whenever `source` is materialized. Declared first so that it outlives `source`.
    std::shared_ptr<const std::vector<std::uint8_t>> preview_bytes;
    // The pixels, always GUID_WICPixelFormat32bppPBGRA: an in-memory IWICBitmap when materialized,
    // otherwise the unevaluated chain of WIC objects that produces them when they are copied out.
    Microsoft::WRL::ComPtr<IWICBitmapSource> source;
    lx::core::PixelSize decoded_size;  // size of `source`
    lx::core::PixelSize source_size;   // size of the chosen frame in the file (the layout size)
    std::int32_t orientation = 1;      // EXIF orientation 1-8, stored, never applied to the pixels
    std::int32_t page_count = 1;
    std::int32_t bit_depth = 8;        // bits per channel of the frame's pixel format
    bool wide_pixels = false;          // came through the 16-bit chain and the own ditherer
    bool raw_preview = false;          // from a camera RAW file's embedded preview
    bool raw_preview_full = false;     // that preview is at least 4/5 of the sensor in both directions
    bool embedded_preview = false;     // the file's own small preview, standing in until the picture is decoded
    // The picture laid out for the GDI presenter by the worker (null: none was asked for, or the
    // picture is not wholly visible at fit). Shared, never written once made.
    std::shared_ptr<const ScreenPicture> screen;
    // `source` reads `screen`'s own pixels (the layout is the decoded picture itself): held once.
    bool source_in_screen = false;
    // A huge picture asked for at full size: `source` is reduced to the window's box and the full
    // detail comes in tiles from this (lx/core/view/tile_plan.h). Null for every other picture.
    std::shared_ptr<TileSource> tiles;
    HRESULT result = S_OK;             // written by the caller that keeps the record
    lx::core::DecodeMemory memory;     // filled only when the decode is handed a pointer to it
    lx::core::TimingProbe stages;      // likewise

    // What the picture counts for memory budgets: 8 bytes per pixel after the 16-bit chain, else 4.
    std::uint64_t pixel_bytes() const {
        return lx::core::decoded_bytes(decoded_size.width, decoded_size.height, wide_pixels);
    }
    // What the window keeps of the picture once it is on screen.
    // A picture in tiles counts as decoded at full size: its tiles give every pixel of it.
    lx::core::PictureFacts facts() const {
        return {tiles ? source_size : decoded_size, source_size, orientation, page_count, bit_depth, raw_preview, raw_preview_full};
    }
};

struct DecodeRequest {
    lx::core::PixelSize target;       // the decode box (sides multiples of 64); 0 x 0: full size
    bool materialize = true;          // turn the chain into an in-memory bitmap before returning
    bool high_quality = true;         // --downscale "quality" (true) or "fast"
    std::int32_t color_mode = 1;      // --color: 0 off, 1 on, 2 always
    std::wstring monitor_profile;     // the monitor's colour profile file; empty: none
    std::uint32_t precision = 0;      // --precision: 0 auto, 1 8bit
    std::int32_t frame_index = 0;     // the frame (page) to decode
    bool sensor_decode = false;       // camera RAW: skip the embedded preview
    // Not none: decode the preview the file carries of itself that this need accepts, in place of
    // the picture (WINCODEC_ERR_CODECNOTHUMBNAIL when it has none).
    lx::core::PreviewNeed preview = lx::core::PreviewNeed::none;
    // The client area of a GDI presenter to lay the picture out for (DecodedImage::screen). With a
    // JPEG's preview: in place of turning it into memory. With the picture itself, when it is turned
    // into memory: a picture reduced to the box is decoded at the size it covers at fit there, and
    // when that layout is its own pixels they are held once (see materialize_for_screen). A codec's
    // preview is not laid out. Empty: none.
    lx::core::PixelSize screen_area;
    // A full-size decode (`target` empty or the presenter's largest) of a picture too large to be
    // held whole (lx::core::shown_in_tiles with `tile_limits`) is reduced into this box instead, and
    // its frame kept for the tiles (DecodedImage::tiles). Empty: always decoded whole.
    lx::core::PixelSize tile_box;
    lx::core::TileLimits tile_limits;
    // Asked between bands where the decode can stop: false once nobody wants the picture any more
    // (the prefetch worker's job was flipped past), and the decode then ends with E_ABORT. Empty:
    // the decode always runs to its end.
    std::function<bool()> still_wanted;
};

}  // namespace lx::win
