#pragma once
// The copied picture made into the clipboard's bitmap, on the copy's own thread: the page on screen,
// turned as on screen, decoded straight into the clipboard's global memory (clipboard_bytes.h), the
// only full-size copy. The codec's frame, converted to 32-bit BGRA, is copied band by band into the
// locked block. The file's own orientation is read from the file being decoded, so the pixels and
// the turn always come from one version of it, and a file saved over since the copy gives nothing
// rather than other pixels.

#include <windows.h>
#include <wincodec.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "lx/core/files/folder_news.h"
#include "lx/core/view/viewport.h"

namespace lx::win {

// What Ctrl+C copied: the picture on screen, as the window knew it then.
struct CopiedPicture {
    std::wstring path;
    std::int32_t page = 0;
    std::int32_t quarter_turns = 0;  // the user's, clockwise; the file's own orientation comes first
    bool sensor = false;             // a camera RAW file shown from its sensor data, not its preview
    lx::core::FileStamp stamp;       // the file's when copied
};

enum class RenderOutcome : std::int32_t {
    rendered,
    too_large,     // the bitmap would pass the clipboard's limit
    no_memory,     // its global memory could not be had
    file_changed,  // the file is not the one copied any more
    cancelled,
    failed,        // the file could not be decoded
};

struct RenderedDib {
    RenderOutcome outcome = RenderOutcome::failed;
    HGLOBAL block = nullptr;    // with `rendered` only: the packed bitmap, the caller's to hand over or free
    lx::core::PixelSize shown;  // the bitmap's size, once the frame was read
    HRESULT code = S_OK;        // with `failed`: the failing call's
};

// The bitmap of `picture`, read with `factory` (the calling thread's); `too_large` when it would
// pass `limit_bytes`. `cancelled` is looked at between bands; the decoder and its file are released
// before this returns.
RenderedDib render_clipboard_dib(IWICImagingFactory* factory, const CopiedPicture& picture,
                                 std::uint64_t limit_bytes, const std::atomic<bool>& cancelled);

}  // namespace lx::win
