#include "src/win/decode/own_reduction.h"

#include "src/win/decode/materialize.h"

#include <cstdint>

namespace lx::win {

using lx::core::PixelSize;
using lx::core::ReduceSource;

std::optional<ReduceSource> own_reduction_layout(const WICPixelFormatGUID& format) {
    if (format == GUID_WICPixelFormat24bppBGR) return ReduceSource::bgr24;
    if (format == GUID_WICPixelFormat32bppBGR) return ReduceSource::bgrx32;
    if (format == GUID_WICPixelFormat32bppBGRA) return ReduceSource::bgra32;
    if (format == GUID_WICPixelFormat32bppPBGRA) return ReduceSource::pbgra32;
    if (format == GUID_WICPixelFormat8bppGray) return ReduceSource::grey8;
    if (format == GUID_WICPixelFormat48bppRGB) return ReduceSource::rgb48;
    if (format == GUID_WICPixelFormat64bppRGBA) return ReduceSource::rgba64;
    if (format == GUID_WICPixelFormat64bppPRGBA) return ReduceSource::prgba64;
    return std::nullopt;
}

HRESULT reduce_rows(IWICBitmapSource* source, ReduceSource layout, PixelSize from, PixelSize to,
                    const std::function<bool()>& still_wanted, BYTE* data, std::size_t bytes, UINT stride) {
    if (source == nullptr || data == nullptr) return E_POINTER;
    const std::uint64_t row_bytes = static_cast<std::uint64_t>(from.width) * lx::core::reduce_source_bytes(layout);
    // A band's byte count is 32-bit in CopyPixels.
    if (!from.valid() || row_bytes * own_reduction_band_rows > UINT32_MAX) return E_FAIL;
    HRESULT copied = S_OK;
    const lx::core::ReduceRowFetch fetch = [&](std::int32_t first, std::int32_t count, std::uint8_t* into) {
        const WICRect band = {0, first, from.width, count};
        copied = source->CopyPixels(&band, static_cast<UINT>(row_bytes), static_cast<UINT>(row_bytes * count), into);
        return SUCCEEDED(copied);
    };
    lx::core::AreaReduction job;
    job.from = from;
    job.to = to;
    job.format = layout;
    job.band_rows = own_reduction_band_rows;
    job.still_wanted = still_wanted;
    switch (lx::core::area_reduce(job, fetch, {data, bytes}, stride)) {
        case lx::core::ReduceOutcome::done: return S_OK;
        case lx::core::ReduceOutcome::stopped: return E_ABORT;
        case lx::core::ReduceOutcome::failed: return FAILED(copied) ? copied : E_FAIL;
    }
    return E_FAIL;
}

HRESULT reduce_to_bitmap(IWICImagingFactory* factory, IWICBitmapSource* source, ReduceSource layout, PixelSize from,
                         PixelSize to, const std::function<bool()>& still_wanted,
                         Microsoft::WRL::ComPtr<IWICBitmap>& slot) {
    if (factory == nullptr) return E_POINTER;
    if (!to.valid()) return E_FAIL;
    const bool wide = lx::core::reduce_keeps_16bit(layout);
    WritableBitmap target;
    HRESULT hr = create_writable_bitmap(factory, static_cast<UINT>(to.width), static_cast<UINT>(to.height), target,
                                        wide ? GUID_WICPixelFormat64bppPRGBA : GUID_WICPixelFormat32bppPBGRA,
                                        wide ? 64 : 32);
    if (FAILED(hr)) return hr;
    const std::size_t bytes = static_cast<std::size_t>(target.stride) * static_cast<std::size_t>(to.height - 1) +
                              static_cast<std::size_t>(to.width) * (wide ? 8 : 4);
    hr = reduce_rows(source, layout, from, to, still_wanted, target.data, bytes, target.stride);
    if (FAILED(hr)) return hr;
    target.lock.Reset();
    slot = target.bitmap;
    return S_OK;
}

}  // namespace lx::win
