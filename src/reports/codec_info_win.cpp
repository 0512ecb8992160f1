/*
 * Collects the system's side of the codec report: it enumerates the WIC decoders into plain
 * entries, makes one trial decode of a given file, and hands both to codec_report for the wording.
 * Failures become empty lists, empty texts or a result code in the probe, so the report can still
 * be written.
 */
#include "src/reports/codec_info_win.h"

#include "src/win/decode/decode_image.h"
#include "src/win/decode/decode_refusal.h"
#include "src/win/decode/decode_requests.h"
#include "src/win/files/file_start.h"

#include <wrl/client.h>

namespace lx::reports {
namespace {

using Microsoft::WRL::ComPtr;

// A text the component gives in two calls: first its length, then the text; empty on failure.
template <typename Getter>
std::wstring component_text(Getter get) {
    // The first call passes no buffer and only asks for the length. The text is then cut at its
    // first NUL, so a terminator counted in that length does not stay in the string: a length of 5
    // for "JPEG" and its NUL gives 4 characters.
    UINT length = 0;
    if (FAILED(get(0u, nullptr, &length)) || length == 0) return {};
    std::wstring text(length, L'\0');
    if (FAILED(get(length, text.data(), &length))) return {};
    const std::size_t nul = text.find(L'\0');
    if (nul != std::wstring::npos) text.resize(nul);
    return text;
}

}  // namespace

std::vector<DecoderEntry> installed_decoders(IWICImagingFactory* factory) {
    std::vector<DecoderEntry> decoders;
    ComPtr<IEnumUnknown> components;
    if (factory == nullptr || FAILED(factory->CreateComponentEnumerator(WICDecoder, WICComponentEnumerateDefault, &components)))
        return decoders;
    for (;;) {
        ComPtr<IUnknown> component;
        ULONG fetched = 0;
        // Asking for one item gives S_FALSE at the end of the list, so comparing with S_OK stops
        // there as well as on an error; SUCCEEDED would accept S_FALSE and never end.
        if (components->Next(1, &component, &fetched) != S_OK) break;
        ComPtr<IWICBitmapDecoderInfo> info;
        if (FAILED(component.As(&info))) continue;
        DecoderEntry entry;
        // A decoder whose name or extensions cannot be read is still listed, with that part empty.
        entry.name = component_text([&](UINT n, WCHAR* buffer, UINT* actual) { return info->GetFriendlyName(n, buffer, actual); });
        entry.extensions = split_extensions(
            component_text([&](UINT n, WCHAR* buffer, UINT* actual) { return info->GetFileExtensions(n, buffer, actual); }));
        decoders.push_back(std::move(entry));
    }
    return decoders;
}

ProbeResult probe_file(IWICImagingFactory* factory, const std::wstring& path) {
    ProbeResult probe;
    probe.probed = true;
    probe.path = path;
    probe.content = lx::win::read_file_start(path).content();
    // The embedded RAW preview first, as the viewer opens such a file.
    const lx::win::DecodeRequest request = lx::win::report_request(true, 1, 0);
    lx::win::DecodedImage image;
    probe.result = lx::win::decode_image(factory, path, request, image, nullptr, nullptr);
    probe.opened = SUCCEEDED(probe.result);
    // The header's stated size is looked up only for the refusal that reports it.
    if (probe.result == lx::core::too_large_code) probe.stated = lx::win::stated_size(path);
    if (probe.opened) {
        probe.size = image.source_size;
        probe.raw_preview = image.raw_preview;
    }
    return probe;
}

// An empty path gives a default ProbeResult, whose probed flag is false, and codec_report then
// leaves out the probe section.
std::string codec_info_report(IWICImagingFactory* factory, const std::wstring& path) {
    return codec_report(installed_decoders(factory), path.empty() ? ProbeResult{} : probe_file(factory, path));
}

}  // namespace lx::reports
