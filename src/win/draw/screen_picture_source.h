#pragma once
// The decoded picture read from its own screen picture: when the layout for the window is the
// picture itself (its decoded size, upright as decoded, opaque), the pixels are held once, in the
// screen picture's DIB section, and every other reader of the picture (zoom, the other presenter)
// pulls them through this IWICBitmapSource, which keeps the screen picture alive.
// The pixels are written once, before the source is made, and only read afterwards, so any thread
// may read them; the reference count is atomic.

#include "src/win/draw/screen_picture.h"

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <memory>

namespace lx::win {

// A source of GUID_WICPixelFormat32bppPBGRA pixels, the whole of `picture`'s surface, at 96 DPI.
// Null for a null or empty picture, or when no memory is left.
Microsoft::WRL::ComPtr<IWICBitmapSource> make_screen_picture_source(std::shared_ptr<const ScreenPicture> picture);

}  // namespace lx::win
