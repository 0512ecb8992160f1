/*
 * Measures a target's files with the viewer's own decoder and passes the results to the portable
 * half, which turns them into text and an exit code. self_check_report resolves the target to a
 * folder and a list of names, runs measure_file on each in turn, and gives the same vector to
 * self_check_text and self_check_exit_code. measure_file fills one record step by step and reads
 * the codec, capture and GIF facts only after a usable decode, so a refused file keeps their
 * defaults.
 */
#include "src/reports/self_check_win.h"

#include "lx/core/readers/byte_source.h"
#include "lx/core/files/format_table.h"
#include "lx/core/readers/gif_structure.h"
#include "lx/core/files/natural_sort.h"
#include "lx/core/files/path_helpers.h"
#include "lx/core/text/utf8.h"
#include "src/win/files/capture_summary_file.h"
#include "src/win/colour/color_transform.h"
#include "src/win/decode/decode_image.h"
#include "src/win/decode/decode_refusal.h"
#include "src/win/decode/decode_requests.h"
#include "src/win/decode/file_byte_source.h"
#include "src/win/files/file_start.h"
#include "src/win/files/folder_scan.h"
#include "src/win/measure/start_clock.h"

#include <wrl/client.h>

#include <memory>
#include <vector>

namespace lx::reports {
namespace {

using Microsoft::WRL::ComPtr;

// The codec's frame count and whether the first frame carries colour information, each from a
// decoder of its own; 0 and false on any failure.
void read_codec_facts(IWICImagingFactory* factory, const std::wstring& path, FileMeasure& m) {
    ComPtr<IWICBitmapDecoder> counting;
    UINT frames = 0;
    // The order of the && matters: the ComPtr is still null when creation fails, so GetFrameCount
    // must not be reached then.
    if (SUCCEEDED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                     WICDecodeMetadataCacheOnDemand, &counting)) &&
        SUCCEEDED(counting->GetFrameCount(&frames)))
        m.page_count = static_cast<std::int32_t>(frames);
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    if (SUCCEEDED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                     WICDecodeMetadataCacheOnDemand, &decoder)) &&
        SUCCEEDED(decoder->GetFrame(0, &frame)))
        m.has_profile = lx::win::embedded_color_context(factory, frame.Get()) != nullptr;
}

// A GIF that read_gif_info rejects keeps 0 frames and not playable, even though the decode before
// it succeeded.
void read_gif_facts(const std::wstring& path, FileMeasure& m) {
    lx::win::FileByteSource file(path);
    const auto buffered = std::make_unique<lx::core::BufferedByteSource>(file, 1024);
    lx::core::GifInfo info;
    if (!lx::core::read_gif_info(*buffered, info)) return;
    m.gif_frames = static_cast<std::int32_t>(info.frames.size());
    m.gif_playable = lx::core::is_playable(info);
}

std::wstring executable_folder() {
    wchar_t buffer[260];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, 260);
    // GetModuleFileNameW returns the full buffer size, 260, when it had to cut the path. Anything
    // above 259 is therefore refused rather than yielding a wrong folder.
    if (length == 0 || length > 259) return {};
    return lx::core::parent_folder(std::wstring(buffer, length));
}

}  // namespace

FileMeasure measure_file(IWICImagingFactory* factory, const std::wstring& path, const SelfCheckOptions& options) {
    FileMeasure m;
    m.path = path;
    const lx::win::FileStart file = lx::win::read_file_start(path);
    m.file_size = file.size;
    m.content = file.content();

    const lx::win::DecodeRequest request =
        lx::win::report_request(options.high_quality, options.color_mode, options.precision);
    lx::win::DecodedImage image;
    // The clock brackets decode_image alone; reading the file's start and the later openings are
    // not counted.
    const double start = lx::win::qpc_ms();
    const HRESULT hr = lx::win::decode_image(factory, path, request, image, nullptr, nullptr);
    m.decode_ms = lx::win::qpc_ms() - start;
    m.result = hr;
    if (hr == lx::core::too_large_code) m.stated = lx::win::stated_size(path);
    // A success code is not enough: a source and a size above zero are needed too. On this early
    // return the record still carries the path, file size, content, result and decode time.
    if (FAILED(hr) || !image.source || image.decoded_size.width <= 0 || image.decoded_size.height <= 0) return m;

    m.opened = true;
    m.source_size = image.source_size;
    m.decoded_size = image.decoded_size;
    m.bit_depth = image.bit_depth;
    m.wide_pixels = image.wide_pixels;
    m.raw_preview = image.raw_preview;
    m.orientation = image.orientation;
    read_codec_facts(factory, path, m);
    m.capture_status = lx::win::read_capture_summary(path).status;
    if (lx::core::format_family_of(path) == lx::core::FormatFamily::gif) read_gif_facts(path, m);
    return m;
}

SelfCheckRun self_check_report(IWICImagingFactory* factory, const std::wstring& path, const SelfCheckOptions& options) {
    if (factory == nullptr) return {lx::core::to_utf8(self_check_without_wic), 1};
    const std::wstring target = path.empty() ? executable_folder() : path;

    std::wstring folder;
    std::vector<std::wstring> names;
    SelfCheckTarget kind = SelfCheckTarget::folder;
    if (lx::win::is_directory(target)) {
        folder = target;
        names = lx::win::list_directory(folder);
    } else if (lx::win::is_file(target)) {
        // A single file becomes a list of one name, so the loop below treats it like a folder.
        kind = SelfCheckTarget::file;
        folder = lx::core::parent_folder(target);
        names.push_back(lx::core::file_name(target));
    } else {
        // The names stay empty here, so nothing is measured, yet the report is still built and
        // names the path.
        kind = SelfCheckTarget::missing;
        folder = target;
    }
    // Sorted before measuring, because the report lists files in the order of the vector.
    lx::core::natural_sort(names);

    std::vector<FileMeasure> files;
    files.reserve(names.size());
    // A file that fails to open still adds its record, so files and names stay in step.
    for (const std::wstring& name : names) files.push_back(measure_file(factory, lx::core::join_path(folder, name), options));
    return {lx::core::to_utf8(self_check_text(folder, kind, files)), self_check_exit_code(kind, files)};
}

}  // namespace lx::reports
