#pragma once
// The shell's thumbnail cache as a stand-in for a picture with no preview of its own: Explorer has
// made thumbnails for most folders of photos, so a held key or a jump can show each picture at
// once. The cache is asked only for what it already holds, never to make a thumbnail (that would be
// a decode on the window's thread). Its thumbnails are stored upright: the shell turns a picture by
// its orientation before it caches it.

#include "lx/core/decode/preview_choice.h"
#include "lx/core/view/viewport.h"
#include "src/win/preview/embedded_preview.h"

#include <windows.h>
#include <thumbcache.h>
#include <wincodec.h>

#include <cstdint>
#include <string>

namespace lx::win {

// Gives the cache to ask (the system's, or a test's double).
using ThumbnailCacheOpener = HRESULT (*)(IThumbnailCache** cache);

// The system's local thumbnail cache (none under Wine: the call fails).
HRESULT open_local_thumbnail_cache(IThumbnailCache** cache);

// The thumbnail the cache holds for the file at `path`, asked at `side` (the shell's sides; what it
// holds may be smaller), copied into a bitmap of the program's own. Best effort: no cache, nothing
// held, or any failure gives a null source.
EmbeddedPreview cached_shell_thumbnail(IWICImagingFactory* factory, const std::wstring& path, std::int32_t side,
                                       ThumbnailCacheOpener open_cache = open_local_thumbnail_cache);

// Whether `need` accepts the cache's `thumbnail` (upright) for a picture stored at `picture` in
// EXIF `orientation`, fitted to `fit` in the window.
bool cached_thumbnail_stands_in(const EmbeddedPreview& thumbnail, lx::core::PixelSize picture,
                                std::int32_t orientation, lx::core::PixelSize fit, lx::core::PreviewNeed need);

// A JPEG with no preview of its own (`stand_in.preview` null, its facts read): the cache's
// thumbnail in its place when `need` accepts it, the picture's facts then upright (orientation 1,
// the size turned), since the thumbnail is. `target` is the decode box.
void take_cached_thumbnail(IWICImagingFactory* factory, const std::wstring& path, lx::core::PixelSize target,
                           lx::core::PreviewNeed need, JpegStandIn& stand_in,
                           ThumbnailCacheOpener open_cache = open_local_thumbnail_cache);

}  // namespace lx::win
