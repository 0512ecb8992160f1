#include "src/win/preview/shell_thumbnail.h"

#include "lx/core/decode/stand_in_plan.h"

#include <shobjidl.h>
#include <wrl/client.h>

#include <new>

namespace lx::win {

using lx::core::PixelSize;
using Microsoft::WRL::ComPtr;

HRESULT open_local_thumbnail_cache(IThumbnailCache** cache) {
    if (cache == nullptr) return E_POINTER;
    *cache = nullptr;
    // COM must already be initialised on the calling thread, or this fails and the lookup yields
    // no thumbnail.
    return CoCreateInstance(__uuidof(LocalThumbnailCache), nullptr, CLSCTX_INPROC_SERVER, __uuidof(IThumbnailCache),
                            reinterpret_cast<void**>(cache));
}

EmbeddedPreview cached_shell_thumbnail(IWICImagingFactory* factory, const std::wstring& path, std::int32_t side,
                                       ThumbnailCacheOpener open_cache) {
    if (factory == nullptr || open_cache == nullptr || side < 1 || path.empty()) return {};
    try {
        ComPtr<IThumbnailCache> cache;
        if (FAILED(open_cache(&cache)) || !cache) return {};
        ComPtr<IShellItem> item;
        if (FAILED(SHCreateItemFromParsingName(path.c_str(), nullptr, IID_PPV_ARGS(&item)))) return {};
        ComPtr<ISharedBitmap> shared;
        WTS_CACHEFLAGS flags = WTS_DEFAULT;
        // S_FALSE or a null bitmap: nothing held either.
        if (cache->GetThumbnail(item.Get(), static_cast<UINT>(side), WTS_INCACHEONLY, &shared, &flags, nullptr) != S_OK ||
            !shared)
            return {};
        HBITMAP bitmap = nullptr;  // the shared bitmap's own: copied, never deleted here
        WTS_ALPHATYPE alpha = WTSAT_UNKNOWN;
        if (FAILED(shared->GetSharedBitmap(&bitmap)) || bitmap == nullptr) return {};
        // An unknown format is treated as opaque below, so the alpha bytes are ignored; only
        // WTSAT_ARGB is read as premultiplied alpha.
        if (FAILED(shared->GetFormat(&alpha))) alpha = WTSAT_UNKNOWN;
        // The copy holds its own pixels, so it remains usable after `shared` is released on
        // return.
        ComPtr<IWICBitmap> copy;
        if (FAILED(factory->CreateBitmapFromHBITMAP(
                bitmap, nullptr, alpha == WTSAT_ARGB ? WICBitmapUsePremultipliedAlpha : WICBitmapIgnoreAlpha, &copy)))
            return {};
        UINT width = 0;
        UINT height = 0;
        if (FAILED(copy->GetSize(&width, &height)) || width == 0 || height == 0 || width > INT32_MAX ||
            height > INT32_MAX)
            return {};
        EmbeddedPreview result;
        result.source = copy;
        result.size = {static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
        return result;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

bool cached_thumbnail_stands_in(const EmbeddedPreview& thumbnail, PixelSize picture, std::int32_t orientation,
                                PixelSize fit, lx::core::PreviewNeed need) {
    if (!thumbnail.source) return false;
    // The thumbnail is upright while `picture` is as stored, so the picture is turned first: 6000
    // x 4000 in orientation 6 is compared as 4000 x 6000.
    const PixelSize upright = lx::core::oriented_size(picture, lx::core::sanitize_orientation(orientation));
    // With a single offer, index 0 is the only answer that means acceptance.
    return lx::core::choose_preview(&thumbnail.size, 1, upright, fit, need) == 0;
}

void take_cached_thumbnail(IWICImagingFactory* factory, const std::wstring& path, PixelSize target,
                           lx::core::PreviewNeed need, JpegStandIn& stand_in, ThumbnailCacheOpener open_cache) {
    // A preview already found is kept, and without a valid picture size there is nothing to fit.
    if (stand_in.preview.source || !stand_in.picture.valid() || need == lx::core::PreviewNeed::none) return;
    const PixelSize fit = lx::core::fit_decode_size(stand_in.picture, target);
    EmbeddedPreview cached = cached_shell_thumbnail(factory, path, lx::core::shell_thumbnail_side(fit), open_cache);
    if (!cached_thumbnail_stands_in(cached, stand_in.picture, stand_in.orientation, fit, need)) return;
    stand_in.preview = std::move(cached);
    // The size must be turned before the orientation is reset to 1, because the turn depends on
    // the old value. Afterwards the facts describe an upright picture, so nothing turns the
    // thumbnail a second time.
    stand_in.picture = lx::core::oriented_size(stand_in.picture, lx::core::sanitize_orientation(stand_in.orientation));
    stand_in.orientation = 1;
}

}  // namespace lx::win
