// Decode-chain benchmark, run under Wine by scripts/bench_decode.sh: one picture decoded for a
// window's box through decode_image, against a bare WIC decode, conversion and scale of the same
// file to the same size in the same run, alternating, several times. Prints the per-stage times,
// the memory figures the chain records, and the process's peak working set.
// Usage: decode_bench.exe <picture> <client width> <client height> <repeats> [both|chain|bare] [gdi]
// With "chain" or "bare" only that one runs, so the process's peak working set is its own. With
// "gdi" the chain also lays the picture out for a GDI presenter's client area, as the prefetch
// worker does.

#include "lx/core/decode/decode_memory.h"
#include "lx/core/text/utf8.h"
#include "lx/core/view/viewport.h"
#include "src/win/decode/decode_image.h"
#include "src/win/decode/decode_requests.h"
#include "src/win/decode/imaging_factory.h"
#include "src/win/colour/monitor_profile.h"
#include "src/win/measure/process_memory.h"
#include "src/win/measure/start_clock.h"

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Microsoft::WRL::ComPtr;
using lx::core::PixelSize;

// What a program without the chain would do: decode, convert, scale with Fant, materialize.
HRESULT bare_decode(IWICImagingFactory* factory, const std::wstring& path, PixelSize size) {
    // Each pointer releases its object on every way out, so nothing outlives the call, and the
    // bitmap's pixels are gone before the next run.
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICBitmapSource> converted;
    ComPtr<IWICBitmapScaler> scaler;
    ComPtr<IWICBitmap> bitmap;
    // From here each step runs only if the one before succeeded. The first failing code is what
    // the caller gets, and no later step touches a pointer that is still null.
    HRESULT hr = factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                    &decoder);
    if (SUCCEEDED(hr)) hr = decoder->GetFrame(0, &frame);
    // Converting before scaling lets the scaler blend premultiplied colour, so transparent pixels
    // do not tint their neighbours.
    if (SUCCEEDED(hr)) hr = WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, frame.Get(), &converted);
    if (SUCCEEDED(hr)) hr = factory->CreateBitmapScaler(&scaler);
    if (SUCCEEDED(hr))
        hr = scaler->Initialize(converted.Get(), static_cast<UINT>(size.width), static_cast<UINT>(size.height),
                                WICBitmapInterpolationModeFant);
    // Decoder, converter and scaler only describe the work; WIC computes pixels when they are
    // asked for. WICBitmapCacheOnLoad pulls them all through here, and without this call the
    // timing would cover little more than the setup.
    if (SUCCEEDED(hr)) hr = factory->CreateBitmapFromSource(scaler.Get(), WICBitmapCacheOnLoad, &bitmap);
    return hr;
}

// Sorts its own copy, so the caller's samples keep their order. An even count averages the two
// middle values: {4, 1, 3, 2} sorts to 1, 2, 3, 4 and gives (2 + 3) / 2 = 2.5. No samples give 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Counts in units of 1024 * 1024 bytes: 3145728 bytes give 3.0.
double mb(std::uint64_t bytes) { return static_cast<double>(bytes) / 1048576.0; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: decode_bench.exe <picture> <client width> <client height> <repeats> [both|chain|bare] [gdi]\n");
        return 2;
    }
    const std::wstring mode = argc > 5 ? argv[5] : L"both";
    const bool run_chain = mode != L"bare";
    const bool run_bare = mode != L"chain";
    const std::wstring path = argv[1];
    const PixelSize area{static_cast<std::int32_t>(std::wcstol(argv[2], nullptr, 10)),
                         static_cast<std::int32_t>(std::wcstol(argv[3], nullptr, 10))};
    const int repeats = std::max(1, static_cast<int>(std::wcstol(argv[4], nullptr, 10)));
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    const lx::core::MemorySnapshot at_start = lx::win::memory_snapshot();
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(lx::win::create_imaging_factory(factory))) return 1;

    lx::win::DecodeRequest request = lx::win::show_request(
        {true, 1, lx::win::profile_for_monitor(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY)), 0},
        lx::core::decode_box(area), false, {});
    if (argc > 6 && std::wstring(argv[6]) == L"gdi") request.screen_area = area;

    std::vector<double> bare_ms;
    std::vector<double> chain_ms;
    std::vector<std::vector<double>> stage_ms(lx::core::decode_stage_count);
    lx::win::DecodedImage last;
    // The picture's size, read once before timing, so the bare decode knows its target size.
    PixelSize probe_size;
    {
        ComPtr<IWICBitmapDecoder> decoder;
        ComPtr<IWICBitmapFrameDecode> frame;
        UINT w = 0;
        UINT h = 0;
        if (FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                      &decoder)) ||
            FAILED(decoder->GetFrame(0, &frame)) || FAILED(frame->GetSize(&w, &h))) {
            std::fprintf(stderr, "cannot open the picture\n");
            return 1;
        }
        probe_size = {static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)};
    }
    for (int i = 0; i < repeats; ++i) {
        lx::win::DecodedImage image;
        HRESULT chain = S_OK;
        HRESULT bare = S_OK;
        // Alternate which of the two goes first, so neither always finds the file warmer.
        for (int turn = 0; turn < 2; ++turn) {
            const double t0 = lx::win::qpc_ms();
            const bool chain_turn = (turn == 0) == (i % 2 == 0);
            if (chain_turn && run_chain) {
                chain = lx::win::decode_image(factory.Get(), path, request, image, &image.memory, &image.stages);
                chain_ms.push_back(lx::win::qpc_ms() - t0);
            } else if (!chain_turn && run_bare) {
                // The same size as the chain's result: the fit size of the picture in the box.
                const PixelSize size = lx::core::fit_decode_size(probe_size, request.target);
                bare = bare_decode(factory.Get(), path, size);
                bare_ms.push_back(lx::win::qpc_ms() - t0);
            }
        }
        if (FAILED(chain) || FAILED(bare)) {
            std::fprintf(stderr, "decode failed: chain 0x%08lX, bare 0x%08lX\n", static_cast<unsigned long>(chain),
                         static_cast<unsigned long>(bare));
            return 1;
        }
        for (int p = 0; p < image.stages.count; ++p) {
            for (int s = 0; s < lx::core::decode_stage_count; ++s) {
                if (std::string(image.stages.points[p].name) == lx::core::decode_stage_name(static_cast<lx::core::DecodeStage>(s)))
                    stage_ms[s].push_back(image.stages.points[p].end_ms - image.stages.points[p].start_ms);
            }
        }
        last = image;
    }

    // The chain's own answer where it ran: laid out for GDI, a picture is decoded at its size on screen.
    const PixelSize fit =
        last.decoded_size.valid() ? last.decoded_size : lx::core::fit_decode_size(probe_size, request.target);
    std::printf("picture %s: %dx%d, client %dx%d, box %dx%d, decoded %dx%d, %d runs (%s)\n",
                lx::core::to_utf8(path).c_str(), probe_size.width, probe_size.height, area.width, area.height,
                request.target.width, request.target.height, fit.width, fit.height, repeats,
                lx::core::to_utf8(mode).c_str());
    std::printf("\nstage medians (ms)\n");
    for (int s = 0; s < lx::core::decode_stage_count; ++s) {
        if (stage_ms[s].empty()) continue;
        std::printf("  %-24s %9.2f\n", lx::core::decode_stage_name(static_cast<lx::core::DecodeStage>(s)), median(stage_ms[s]));
    }
    const double chain = median(chain_ms);
    const double bare = median(bare_ms);
    if (run_chain)
        std::printf("\ndecode_image median %9.2f ms  (min %.2f)\n", chain, *std::min_element(chain_ms.begin(), chain_ms.end()));
    if (run_bare)
        std::printf("bare WIC    median %9.2f ms  (min %.2f)\n", bare, *std::min_element(bare_ms.begin(), bare_ms.end()));
    if (run_chain && run_bare)
        std::printf("chain against bare: %+.1f %% (medians), %+.1f %% (minima)\n", bare > 0 ? (chain - bare) / bare * 100.0 : 0.0,
                    (*std::min_element(chain_ms.begin(), chain_ms.end()) / *std::min_element(bare_ms.begin(), bare_ms.end()) - 1) * 100.0);

    const lx::core::DecodeMemory& m = last.memory;
    if (run_chain) std::printf("\nmemory of the last decode (MB): picture %.1f; start working set %.1f, peak %.1f\n", mb(m.bytes),
                mb(m.start_working_set), mb(m.start_peak_working_set));
    for (int s = 0; s < lx::core::decode_stage_count && run_chain; ++s) {
        if (!m.stage_seen[s]) continue;
        std::printf("  %-24s working set %8.1f  peak %8.1f\n", lx::core::decode_stage_name(static_cast<lx::core::DecodeStage>(s)),
                    mb(m.stage_working_set[s]), mb(m.stage_peak_working_set[s]));
    }
    const lx::core::MemorySnapshot at_end = lx::win::memory_snapshot();
    std::printf("\nprocess: working set at start %.1f MB, peak working set %.1f MB\n", mb(at_start.working_set),
                mb(at_end.peak_working_set));
    factory.Reset();
    last = lx::win::DecodedImage{};
    CoUninitialize();
    return 0;
}
