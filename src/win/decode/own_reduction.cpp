#include "src/win/decode/own_reduction.h"

#include "src/win/decode/materialize.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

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

namespace {

// Whether the calling thread is in the multithreaded apartment, whose WIC objects take calls from
// any of its threads; a source made in a single-threaded apartment is read on its own thread only.
bool in_multithreaded_apartment() {
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    return SUCCEEDED(CoGetApartmentType(&type, &qualifier)) && type == APTTYPE_MTA;
}

// The caller's predicate asked by one stripe at a time (it need not be safe to call from several
// threads), and no longer once one stripe failed: the others stop at their next band.
class SharedWish {
public:
    explicit SharedWish(const std::function<bool()>& still_wanted) : still_wanted_(still_wanted) {}

    bool ask() {
        if (given_up_.load()) return false;
        if (!still_wanted_) return true;
        std::lock_guard lock(mutex_);
        if (still_wanted_()) return true;
        given_up_.store(true);
        return false;
    }
    void give_up() { given_up_.store(true); }

private:
    const std::function<bool()>& still_wanted_;
    std::mutex mutex_;
    std::atomic<bool> given_up_{false};
};

// Target rows [first_row, end_row) of the reduction, from their own source rows.
HRESULT reduce_stripe(IWICBitmapSource* source, ReduceSource layout, PixelSize from, PixelSize to,
                      std::int32_t first_row, std::int32_t end_row, SharedWish& wish, BYTE* data, std::size_t bytes,
                      UINT stride) {
    const std::uint64_t row_bytes = static_cast<std::uint64_t>(from.width) * lx::core::reduce_source_bytes(layout);
    HRESULT copied = S_OK;
    try {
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
        job.still_wanted = [&wish] { return wish.ask(); };
        job.first_row = first_row;
        job.end_row = end_row;
        switch (lx::core::area_reduce(job, fetch, {data, bytes}, stride)) {
            case lx::core::ReduceOutcome::done: return S_OK;
            case lx::core::ReduceOutcome::stopped: return E_ABORT;
            case lx::core::ReduceOutcome::failed: break;
        }
    } catch (const std::bad_alloc&) {
        copied = E_OUTOFMEMORY;
    }
    wish.give_up();
    return FAILED(copied) ? copied : E_FAIL;
}

}  // namespace

HRESULT reduce_rows(IWICBitmapSource* source, ReduceSource layout, PixelSize from, PixelSize to,
                    const std::function<bool()>& still_wanted, BYTE* data, std::size_t bytes, UINT stride) {
    if (source == nullptr || data == nullptr) return E_POINTER;
    const std::uint64_t row_bytes = static_cast<std::uint64_t>(from.width) * lx::core::reduce_source_bytes(layout);
    // A band's byte count is 32-bit in CopyPixels.
    if (!from.valid() || !to.valid() || row_bytes * own_reduction_band_rows > UINT32_MAX) return E_FAIL;
    // Stripes of the picture on threads of their own: while one waits for the codec's copy of its
    // rows, another reduces the rows it has.
    const std::int32_t stripes =
        in_multithreaded_apartment()
            ? lx::core::reduce_stripes(from, to, static_cast<std::int32_t>(std::thread::hardware_concurrency()))
            : 1;
    SharedWish wish(still_wanted);
    std::vector<HRESULT> results(static_cast<std::size_t>(stripes), S_OK);
    const auto run = [&](std::int32_t i) {
        results[static_cast<std::size_t>(i)] =
            reduce_stripe(source, layout, from, to, to.height * i / stripes, to.height * (i + 1) / stripes, wish, data,
                          bytes, stride);
    };
    std::vector<std::thread> helpers;
    std::int32_t started = 1;
    try {
        for (; started < stripes; ++started)
            helpers.emplace_back([&run, started] {
                const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
                run(started);
                if (SUCCEEDED(com)) CoUninitialize();
            });
    } catch (const std::exception&) {
        // No thread to be had (or no memory for one): the stripes left are reduced here.
    }
    run(0);
    for (std::int32_t i = started; i < stripes; ++i) run(i);
    for (std::thread& helper : helpers) helper.join();
    // A failure says more than the stops it caused.
    HRESULT outcome = S_OK;
    for (const HRESULT hr : results)
        if (FAILED(hr) && (outcome == S_OK || outcome == E_ABORT)) outcome = hr;
    return outcome;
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
