#include "src/win/files/clipboard_render.h"

#include <wrl/client.h>

#include <cstring>
#include <new>
#include <span>

#include "lx/core/decode/decode_rules.h"
#include "lx/core/files/clipboard_bytes.h"
#include "lx/core/files/format_table.h"
#include "src/win/decode/frame_orientation.h"
#include "src/win/decode/source_size.h"
#include "src/win/files/folder_scan.h"
#include "src/win/preview/raw_preview_decoder.h"

namespace lx::win {
namespace {

using Microsoft::WRL::ComPtr;

// A movable global block, freed unless handed on.
class GlobalBlock {
public:
    explicit GlobalBlock(std::uint64_t size) : block_(GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(size))) {}
    ~GlobalBlock() {
        if (block_ != nullptr) GlobalFree(block_);
    }
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;
    HGLOBAL get() const { return block_; }
    HGLOBAL release() {
        const HGLOBAL block = block_;
        block_ = nullptr;
        return block;
    }

private:
    HGLOBAL block_;
};

// The frame of the page, the first one with pixels from there on (an empty image before a GIF's
// first frame stands for nothing), and its orientation.
struct OpenedPage {
    RawPreviewDecoder preview;  // declared first: its bytes outlive the decoder reading them
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    lx::core::PixelSize size;
    std::int32_t orientation = 1;
};

HRESULT open_page(IWICImagingFactory* factory, const CopiedPicture& picture, OpenedPage& page) {
    // A camera RAW file shown from its embedded preview is copied from it, as the decode chain shows it.
    if (!picture.sensor && lx::core::format_family_of(picture.path) == lx::core::FormatFamily::camera_raw)
        page.preview = open_raw_preview(factory, picture.path);
    page.decoder = page.preview.decoder;
    HRESULT hr = S_OK;
    if (!page.decoder &&
        FAILED(hr = factory->CreateDecoderFromFilename(picture.path.c_str(), nullptr, GENERIC_READ,
                                                       WICDecodeMetadataCacheOnDemand, &page.decoder)))
        return hr;
    UINT frames = 0;
    hr = page.decoder->GetFrameCount(&frames);
    const std::int32_t count = lx::core::page_count_of(SUCCEEDED(hr), frames);
    UINT width = 0;
    UINT height = 0;
    for (UINT index = lx::core::frame_to_decode(picture.page, count);; ++index) {
        page.frame.Reset();
        if (FAILED(hr = page.decoder->GetFrame(index, &page.frame))) return hr;
        if (FAILED(hr = page.frame->GetSize(&width, &height))) return hr;
        if ((width != 0 && height != 0) || index + 1 >= static_cast<UINT>(count)) break;
    }
    if (FAILED(hr = usable_source_size(page.frame.Get(), width, height))) return hr;
    page.size = {static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
    page.orientation = page.preview.decoder ? page.preview.orientation
                                            : file_orientation(page.decoder.Get(), page.frame.Get(), picture.path);
    return S_OK;
}

// The page, converted to 32-bit BGRA, band by band into the locked block.
RenderedDib fill(IWICImagingFactory* factory, const CopiedPicture& picture, std::uint64_t limit_bytes,
                 const std::atomic<bool>& cancelled) {
    RenderedDib out;
    OpenedPage page;
    if (FAILED(out.code = open_page(factory, picture, page))) return out;
    const std::int32_t orientation = lx::core::turn_orientation(page.orientation, picture.quarter_turns);
    const lx::core::DibLayout layout = lx::core::dib_layout(page.size, orientation);
    out.shown = layout.size;
    if (!layout.fits(limit_bytes)) {
        out.outcome = RenderOutcome::too_large;
        return out;
    }
    ComPtr<IWICBitmapSource> bgra;
    if (FAILED(out.code = WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, page.frame.Get(), &bgra))) return out;

    const UINT row_bytes = static_cast<UINT>(page.size.width) * 4;
    HRESULT copied = S_OK;
    const lx::core::DibRowCopier copy = [&](std::int32_t first_row, std::int32_t rows, std::uint32_t* into) {
        if (cancelled.load()) return false;
        const WICRect band{0, first_row, page.size.width, rows};
        copied = bgra->CopyPixels(&band, row_bytes, row_bytes * static_cast<UINT>(rows), reinterpret_cast<BYTE*>(into));
        return SUCCEEDED(copied);
    };

    GlobalBlock block(layout.total_bytes);
    void* locked = block.get() != nullptr ? GlobalLock(block.get()) : nullptr;
    if (locked == nullptr) {
        out.outcome = RenderOutcome::no_memory;
        return out;
    }
    // Nothing from here to the unlock throws.
    const auto header = lx::core::dib_header(layout);
    std::memcpy(locked, header.data(), header.size());
    // GlobalLock's memory is aligned for any type; the header keeps the rows on four bytes.
    const std::span<std::uint32_t> pixels(reinterpret_cast<std::uint32_t*>(static_cast<BYTE*>(locked) + header.size()),
                                          static_cast<std::size_t>(layout.image_bytes / 4));
    const lx::core::DibFill filled =
        lx::core::fill_dib(pixels, page.size, orientation, lx::core::dib_band_rows(page.size.width), copy);
    GlobalUnlock(block.get());
    if (filled == lx::core::DibFill::done) {
        out.outcome = RenderOutcome::rendered;
        out.block = block.release();
    } else if (filled == lx::core::DibFill::no_memory) {
        out.outcome = RenderOutcome::no_memory;
    } else if (cancelled.load()) {
        out.outcome = RenderOutcome::cancelled;
    } else {
        out.code = FAILED(copied) ? copied : E_FAIL;
    }
    return out;
}

}  // namespace

RenderedDib render_clipboard_dib(IWICImagingFactory* factory, const CopiedPicture& picture,
                                 std::uint64_t limit_bytes, const std::atomic<bool>& cancelled) {
    RenderedDib out;
    if (factory == nullptr) {
        out.code = E_POINTER;
        return out;
    }
    if (cancelled.load()) {
        out.outcome = RenderOutcome::cancelled;
        return out;
    }
    // Saved over between the copy and now: those are not the pixels copied.
    if (file_stamp(picture.path) != picture.stamp) {
        out.outcome = RenderOutcome::file_changed;
        return out;
    }
    try {
        out = fill(factory, picture, limit_bytes, cancelled);
    } catch (const std::bad_alloc&) {
        out.outcome = RenderOutcome::no_memory;
    }
    // Saved over while it was read (a codec that read the file whole and let it go): the pixels
    // may be the new file's.
    if (out.outcome == RenderOutcome::rendered && file_stamp(picture.path) != picture.stamp) {
        GlobalFree(out.block);
        out.block = nullptr;
        out.outcome = RenderOutcome::file_changed;
    }
    return out;
}

}  // namespace lx::win
