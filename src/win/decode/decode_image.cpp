#include "src/win/decode/decode_image.h"

#include "lx/core/decode/decode_rules.h"
#include "lx/core/files/format_table.h"
#include "lx/core/decode/pixel_ops.h"
#include "lx/core/decode/stand_in_plan.h"
#include "lx/core/files/path_helpers.h"
#include "lx/core/text/load_error.h"
#include "lx/core/text/utf8.h"
#include "lx/core/view/viewport.h"
#include "src/win/colour/color_transform.h"
#include "src/win/decode/decode_refusal.h"
#include "src/win/decode/dither_to_8bit.h"
#include "src/win/preview/embedded_preview.h"
#include "src/win/decode/frame_orientation.h"
#include "src/win/decode/materialize.h"
#include "src/win/decode/own_reduction.h"
#include "src/win/decode/source_size.h"
#include "src/win/files/file_start.h"
#include "src/win/decode/pixel_format_bits.h"
#include "src/win/measure/process_memory.h"
#include "src/win/preview/raw_preview_decoder.h"
#include "src/win/preview/shell_thumbnail.h"
#include "src/win/draw/screen_picture.h"
#include "src/win/measure/start_clock.h"
#include "src/win/win_missing.h"

#include <memory>
#include <optional>
#include <new>

namespace lx::win {
namespace {

using lx::core::DecodeStage;
using lx::core::PixelSize;
using Microsoft::WRL::ComPtr;

// Stage marks into the caller's probe and memory record, either of which may be absent.
class StageMarks {
public:
    StageMarks(lx::core::DecodeMemory* memory, lx::core::TimingProbe* probe, const std::wstring& path)
        : memory_(memory), probe_(probe) {
        if (memory_ != nullptr) memory_->record_start(lx::core::to_utf8(lx::core::file_name(path)), memory_snapshot());
        if (probe_ != nullptr) start_ms_ = qpc_ms();
    }

    void mark(DecodeStage stage) {
        if (probe_ != nullptr) probe_->mark(lx::core::decode_stage_name(stage), qpc_ms() - start_ms_);
        if (memory_ != nullptr) memory_->record_stage(stage, memory_snapshot());
    }

private:
    lx::core::DecodeMemory* memory_;
    lx::core::TimingProbe* probe_;
    double start_ms_ = 0;
};

bool same_object(IUnknown* a, IUnknown* b) {
    if (a == nullptr || b == nullptr) return false;
    ComPtr<IUnknown> ua;
    ComPtr<IUnknown> ub;
    return SUCCEEDED(a->QueryInterface(IID_PPV_ARGS(&ua))) && SUCCEEDED(b->QueryInterface(IID_PPV_ARGS(&ub))) &&
           ua.Get() == ub.Get();
}

// The codec's own reduced decode into a new bitmap; null whenever any step says no.
ComPtr<IWICBitmap> reduced_decode(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame, PixelSize source_size,
                                  PixelSize target, PixelSize fit, const WICPixelFormatGUID& chain_format) {
    if (target.width < 1 || target.height < 1) return nullptr;
    const std::int32_t factor = lx::core::reduction_factor(source_size, target);
    if (factor <= 1) return nullptr;
    ComPtr<IWICBitmapSourceTransform> transform;
    if (FAILED(frame->QueryInterface(__uuidof(IWICBitmapSourceTransform), reinterpret_cast<void**>(transform.GetAddressOf()))))
        return nullptr;
    const PixelSize wanted = lx::core::reduced_request(source_size, factor);
    UINT width = static_cast<UINT>(wanted.width);
    UINT height = static_cast<UINT>(wanted.height);
    if (FAILED(transform->GetClosestSize(&width, &height)) ||
        !lx::core::reduced_answer_usable(source_size, width, height, fit))
        return nullptr;
    WICPixelFormatGUID format = chain_format;
    if (FAILED(transform->GetClosestPixelFormat(&format))) return nullptr;
    const std::uint32_t bits = bits_per_pixel(factory, format);
    if (bits == 0) return nullptr;

    ComPtr<IWICBitmap> bitmap;
    if (FAILED(factory->CreateBitmap(width, height, format, WICBitmapCacheOnLoad, &bitmap))) return nullptr;
    ComPtr<IWICBitmapLock> lock;
    const WICRect whole = {0, 0, static_cast<INT>(width), static_cast<INT>(height)};
    if (FAILED(bitmap->Lock(&whole, WICBitmapLockWrite, &lock))) return nullptr;
    UINT stride = 0;
    UINT size = 0;
    BYTE* data = nullptr;
    if (FAILED(lock->GetStride(&stride)) || FAILED(lock->GetDataPointer(&size, &data)) || data == nullptr)
        return nullptr;
    // The rows the codec writes must fit the lock's buffer, counted in 64 bits.
    if (lx::core::pixel_rows_bytes(width, 1, bits) > stride ||
        static_cast<std::uint64_t>(stride) * height > size)
        return nullptr;
    if (FAILED(transform->CopyPixels(nullptr, width, height, &format, WICBitmapTransformRotate0, stride, size, data)))
        return nullptr;
    return bitmap;
}

// The picture reduced to `fit` by the own area average from `rows` (the frame or the codec's reduced
// decode, in its own pixel format) when the filter reads that format: straight into the window's
// layout (`laid`) when `straight_to_screen` says that layout is the reduced picture itself and
// nothing more is done to it, else into a bitmap. `source` becomes the result. A 16-bit layout
// keeps its depth when 16 bits are wanted (`wide` then becomes true even where WIC's converter
// could not make the 16-bit chain); an 8-bit layout goes on the 8-bit chain. S_FALSE, nothing
// done, for any other format or depth.
HRESULT reduce_own(IWICImagingFactory* factory, IWICBitmapSource* rows, PixelSize current, PixelSize fit,
                   bool wide_wanted, bool straight_to_screen, const DecodeRequest& request, bool& wide,
                   ComPtr<IWICBitmapSource>& source, LaidOutPicture& laid) {
    WICPixelFormatGUID format = {};
    if (FAILED(rows->GetPixelFormat(&format))) return S_FALSE;
    const std::optional<lx::core::ReduceSource> layout = own_reduction_layout(format);
    if (!layout || fit.width > current.width || fit.height > current.height) return S_FALSE;
    const bool deep = lx::core::reduce_keeps_16bit(*layout);
    if (deep ? !wide_wanted : wide) return S_FALSE;
    wide = deep;
    if (straight_to_screen && !wide) {
        const PixelFill fill = [&](BYTE* data, UINT stride) {
            const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(fit.height - 1) +
                                      static_cast<std::size_t>(fit.width) * 4;
            return reduce_rows(rows, *layout, current, fit, request.still_wanted, data, bytes, stride);
        };
        const HRESULT hr = lay_out_as_decoded(factory, fit, fill, laid);
        if (hr == S_OK) source = laid.source;
        if (hr != S_FALSE) return hr;
    }
    ComPtr<IWICBitmap> bitmap;
    if (const HRESULT hr = reduce_to_bitmap(factory, rows, *layout, current, fit, request.still_wanted, bitmap);
        FAILED(hr))
        return hr;
    source = bitmap;
    return S_OK;
}

// WIC's own high-quality scaler over the chain, for what the own filter does not read.
HRESULT scale_with_codec(IWICImagingFactory* factory, PixelSize fit, ComPtr<IWICBitmapSource>& source) {
    ComPtr<IWICBitmapScaler> scaler;
    HRESULT hr = factory->CreateBitmapScaler(&scaler);
    if (FAILED(hr)) return hr;
    hr = scaler->Initialize(source.Get(), static_cast<UINT>(fit.width), static_cast<UINT>(fit.height),
                            WICBitmapInterpolationModeFant);
    if (FAILED(hr)) return hr;
    source = scaler;
    return S_OK;
}

// A JPEG's own preview in place of the picture, laid out as the picture, in its colours and
// orientation: from the file's headers and the preview's bytes alone, so the picture's codec is
// never opened (Wine's decodes the whole picture on opening, which a flip must not wait for).
// Writes the picture fields of `image` only at the end.
// The chain pulled into memory in bands; `source` becomes the bitmap.
HRESULT pull_into_memory(IWICImagingFactory* factory, ComPtr<IWICBitmapSource>& source, StageMarks& marks,
                         const std::function<bool()>& still_wanted) {
    ComPtr<IWICBitmap> bitmap;
    const HRESULT hr = materialize_in_bands(factory, source.Get(), bitmap, still_wanted);
    if (FAILED(hr)) return hr;
    source = bitmap;
    marks.mark(DecodeStage::materialize);
    return S_OK;
}

HRESULT run_jpeg_stand_in(IWICImagingFactory* factory, const std::wstring& path, const DecodeRequest& request,
                          DecodedImage& image, StageMarks& marks) {
    JpegStandIn stand_in = open_jpeg_stand_in(factory, path, request.target, request.preview);
    take_cached_thumbnail(factory, path, request.target, request.preview, stand_in);
    if (!stand_in.preview.source) return WINCODEC_ERR_CODECNOTHUMBNAIL;
    marks.mark(DecodeStage::open_decoder);

    ComPtr<IWICBitmapSource> source;
    HRESULT hr = WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, stand_in.preview.source.Get(), &source);
    if (FAILED(hr)) return hr;
    marks.mark(DecodeStage::chain_format);
    bool in_memory = false;
    bool transformed_colours = false;
    const ComPtr<IWICColorContext> colors = profile_color_context(factory, stand_in.profile);
    if (const ComPtr<IWICColorTransform> transform =
            build_color_transform(factory, colors.Get(), source.Get(), request, false)) {
        ComPtr<IWICBitmapSource> transformed;
        hr = WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, transform.Get(), &transformed);
        if (FAILED(hr)) return hr;
        source = transformed;
        transformed_colours = true;
        marks.mark(DecodeStage::color_transform);
    }

    const std::int32_t orientation = lx::core::sanitize_orientation(stand_in.orientation);
    // Laid out for the window in one pull, the preview goes up without another pass; its chain
    // stays unevaluated for a view that needs it otherwise. Colour JPEG rows with no profile to
    // apply are scaled from the codec's own format, several times faster than through the chain.
    std::shared_ptr<const ScreenPicture> screen;
    if (request.screen_area.valid()) {
        WICPixelFormatGUID format{};
        const bool bgr = !transformed_colours &&
                         SUCCEEDED(stand_in.preview.source->GetPixelFormat(&format)) &&
                         format == GUID_WICPixelFormat24bppBGR;
        screen = bgr ? make_screen_picture(factory, stand_in.preview.source.Get(), stand_in.preview.size,
                                           stand_in.picture, orientation, request.screen_area, ScreenScaling::bgr_rows)
                     : make_screen_picture(factory, source.Get(), stand_in.preview.size, stand_in.picture,
                                           orientation, request.screen_area, ScreenScaling::codec);
    }
    if (!screen && request.materialize) {
        if (FAILED(hr = pull_into_memory(factory, source, marks, request.still_wanted))) return hr;
        in_memory = true;
    }

    image.source = source;
    image.screen = std::move(screen);
    image.source_in_screen = false;
    image.preview_bytes = in_memory ? nullptr : stand_in.preview.bytes;
    image.decoded_size = stand_in.preview.size;
    image.source_size = stand_in.picture;
    image.orientation = orientation;
    image.page_count = 1;
    image.bit_depth = 8;
    image.wide_pixels = false;
    image.raw_preview = false;
    image.raw_preview_full = false;
    image.embedded_preview = true;
    return S_OK;
}

// Writes the picture fields of `image` only at the end, so a failure leaves the record as it was.
HRESULT run_chain(IWICImagingFactory* factory, const std::wstring& path, const DecodeRequest& request,
                  DecodedImage& image, StageMarks& marks) {
    const lx::core::StandInPlan plan = lx::core::stand_in_plan(lx::core::format_family_of(path));
    // The shell cache's thumbnail, asked before the codec is opened where only the picture's facts
    // would be read from it.
    EmbeddedPreview cached;
    if (request.preview != lx::core::PreviewNeed::none) {
        if (plan.own_preview) return run_jpeg_stand_in(factory, path, request, image, marks);
        // A camera RAW file's own preview is already its first decode, marked as such: nothing else
        // stands in for it.
        if (!plan.codec_thumbnail && !plan.shell_cache) return WINCODEC_ERR_CODECNOTHUMBNAIL;
        if (plan.codec_after_cache) {
            cached = cached_shell_thumbnail(factory, path, lx::core::shell_thumbnail_side(request.target));
            if (!cached.source) return WINCODEC_ERR_CODECNOTHUMBNAIL;
        }
    }
    RawPreviewDecoder preview;
    if (!request.sensor_decode && lx::core::format_family_of(path) == lx::core::FormatFamily::camera_raw)
        preview = open_raw_preview(factory, path);
    ComPtr<IWICBitmapDecoder> decoder = preview.decoder;
    HRESULT hr = S_OK;
    if (!decoder) {
        // A codec handed a picture it cannot hold may fault instead of failing: such a picture is
        // refused by the size its header states.
        if (FAILED(hr = refuse_too_large(path, request.precision))) return hr;
        hr = factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                &decoder);
        // No codec takes a file of 0 bytes; it is said to be empty rather than without a codec.
        if (FAILED(hr)) return is_empty_file(path) ? lx::core::empty_file_code : hr;
    }

    UINT frames = 0;
    hr = decoder->GetFrameCount(&frames);
    const std::int32_t page_count = lx::core::page_count_of(SUCCEEDED(hr), frames);
    ComPtr<IWICBitmapFrameDecode> frame;
    UINT frame_width = 0;
    UINT frame_height = 0;
    UINT frame_index = 0;
    // An empty image (0 x 0; some GIF encoders write one before the first frame) has no picture:
    // the first image after it that has pixels stands in for it.
    for (UINT index = lx::core::frame_to_decode(request.frame_index, page_count);; ++index) {
        frame.Reset();
        frame_index = index;
        hr = decoder->GetFrame(index, &frame);
        if (FAILED(hr)) return hr;
        hr = frame->GetSize(&frame_width, &frame_height);
        if (FAILED(hr)) return hr;
        const bool empty = frame_width == 0 || frame_height == 0;
        if (!empty || index + 1 >= static_cast<UINT>(page_count)) break;
    }
    hr = usable_source_size(frame.Get(), frame_width, frame_height);
    if (FAILED(hr)) return hr;
    const PixelSize source_size{static_cast<std::int32_t>(frame_width), static_cast<std::int32_t>(frame_height)};
    PixelSize current = source_size;
    const bool from_preview = preview.decoder != nullptr;
    const std::int32_t orientation =
        from_preview ? preview.orientation : file_orientation(decoder.Get(), frame.Get(), path);

    std::int32_t bit_depth = 8;
    WICPixelFormatGUID frame_format = {};
    if (SUCCEEDED(frame->GetPixelFormat(&frame_format))) {
        const std::uint32_t bits = bits_per_channel(factory, frame_format);
        if (bits != 0) bit_depth = static_cast<std::int32_t>(bits);
    }
    // Shown in tiles past fit: the frame's own 8-bit pixels, in colours the tiles share with the
    // reduced picture (no colour transform), and never a preview of it.
    const bool tiled = request.tile_box.valid() && request.preview == lx::core::PreviewNeed::none && !from_preview &&
                       bit_depth <= 8 && lx::core::shown_in_tiles(source_size, request.tile_limits) &&
                       !color_transform_possible(request, embedded_color_context(factory, frame.Get()) != nullptr);
    const PixelSize box = tiled ? request.tile_box : request.target;
    PixelSize fit = lx::core::fit_decode_size(source_size, box);
    // Laid out for a window: a picture reduced to the box is decoded at the size it covers there,
    // so that its layout can be the decoded pixels themselves (one copy, one resampling).
    const bool for_screen = request.screen_area.valid() && request.materialize && request.preview == lx::core::PreviewNeed::none;
    if (for_screen && box.valid()) {
        if (const PixelSize on_screen = lx::core::screen_decode_size(fit, source_size, orientation, request.screen_area);
            on_screen.valid())
            fit = on_screen;
    }
    // A preview stands in for the picture as a much reduced decode of it: the same layout size, the
    // picture's colour profile and orientation. The codec's offers come first; the shell's thumbnail
    // is upright, so it is laid out as the picture turned.
    EmbeddedPreview stand_in;
    bool upright = false;
    if (request.preview != lx::core::PreviewNeed::none) {
        if (plan.codec_thumbnail)
            stand_in = open_codec_preview(decoder.Get(), frame.Get(), source_size, fit, request.preview);
        if (!stand_in.source && plan.shell_cache) {
            if (!cached.source)
                cached = cached_shell_thumbnail(factory, path, lx::core::shell_thumbnail_side(fit));
            upright = cached_thumbnail_stands_in(cached, source_size, orientation, fit, request.preview);
            if (upright) stand_in = std::move(cached);
        }
        if (!stand_in.source) return WINCODEC_ERR_CODECNOTHUMBNAIL;
        current = stand_in.size;
    }
    marks.mark(DecodeStage::open_decoder);

    const bool wide_wanted = !stand_in.source && lx::core::wants_16bit(bit_depth, request.precision);
    bool wide = wide_wanted;

    ComPtr<IWICBitmapSource> source;
    const ComPtr<IWICBitmap> reduced =
        stand_in.source ? nullptr
                        : reduced_decode(factory, frame.Get(), source_size, box, fit,
                                         wide ? GUID_WICPixelFormat64bppPRGBA : GUID_WICPixelFormat32bppPBGRA);
    if (stand_in.source) {
        source = stand_in.source;
    } else if (reduced) {
        UINT w = 0;
        UINT h = 0;
        reduced->GetSize(&w, &h);
        current = {static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)};
        source = reduced;
        marks.mark(DecodeStage::reduced_decode);
    } else {
        source = frame;
    }

    // The rows in the codec's own format, which the own reduction reads without the converter.
    const ComPtr<IWICBitmapSource> rows = source;
    ComPtr<IWICBitmapSource> converted;
    hr = WICConvertBitmapSource(wide ? GUID_WICPixelFormat64bppPRGBA : GUID_WICPixelFormat32bppPBGRA, source.Get(),
                                &converted);
    if (FAILED(hr) && wide) {
        wide = false;
        hr = WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, source.Get(), &converted);
    }
    if (FAILED(hr)) return hr;
    // The converter hands back the reduced bitmap itself when its format already matched.
    bool in_memory = reduced && same_object(converted.Get(), reduced.Get());
    source = converted;
    marks.mark(DecodeStage::chain_format);

    const ComPtr<IWICColorContext> picture_colors = embedded_color_context(factory, frame.Get());
    LaidOutPicture laid;
    // The own reduction made the final pixels in memory (nothing has been put over them since).
    bool made_by_reduction = false;
    // A preview is small already: the presenter's own scaling is cheaper than a second pass here.
    if (!stand_in.source && lx::core::scaler_needed(request.high_quality, fit, current)) {
        // Put up as reduced when the layout is the reduced picture itself and its colours stay.
        const bool straight_to_screen = for_screen && orientation == 1 &&
                                        lx::core::fit_screen_size(fit, source_size, request.screen_area) == fit &&
                                        !color_transform_possible(request, picture_colors != nullptr);
        hr = reduce_own(factory, rows.Get(), current, fit, wide_wanted, straight_to_screen, request, wide, source,
                        laid);
        if (FAILED(hr)) return hr;
        in_memory = made_by_reduction = hr == S_OK;
        if (hr == S_FALSE && FAILED(hr = scale_with_codec(factory, fit, source))) return hr;
        current = fit;
        marks.mark(DecodeStage::quality_scale);
    }

    if (const ComPtr<IWICColorTransform> transform =
            build_color_transform(factory, picture_colors.Get(), source.Get(), request, wide)) {
        if (wide) {
            WICPixelFormatGUID output = {};
            if (FAILED(transform->GetPixelFormat(&output)) || bits_per_channel(factory, output) <= 8) wide = false;
        }
        ComPtr<IWICBitmapSource> transformed;
        hr = WICConvertBitmapSource(wide ? GUID_WICPixelFormat64bppPRGBA : GUID_WICPixelFormat32bppPBGRA,
                                    transform.Get(), &transformed);
        // The own reduction keeps 16 bits where WIC's converter may not (Wine's): 8 bits then.
        if (FAILED(hr) && wide) {
            wide = false;
            hr = WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, transform.Get(), &transformed);
        }
        if (FAILED(hr)) return hr;
        source = transformed;
        in_memory = made_by_reduction = false;
        marks.mark(DecodeStage::color_transform);
    }

    bool wide_pixels = false;
    if (wide) {
        ComPtr<IWICBitmap> dithered;
        made_by_reduction = false;
        if (SUCCEEDED(dither_to_8bit(factory, source.Get(), dithered))) {
            source = dithered;
            in_memory = true;
            wide_pixels = true;
        } else {
            ComPtr<IWICBitmapSource> narrowed;
            hr = WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, source.Get(), &narrowed);
            if (FAILED(hr)) return hr;
            source = narrowed;
            in_memory = false;
        }
        marks.mark(DecodeStage::tone_reduction);
    }

    if (for_screen) {
        if (!laid.source && FAILED(hr = materialize_for_screen(factory, source.Get(), current, source_size,
                                                               orientation, request.screen_area, laid,
                                                               request.still_wanted)))
            return hr;
        source = laid.source;
        in_memory = true;
        marks.mark(DecodeStage::materialize);
    } else if (!in_memory && request.materialize) {
        if (FAILED(hr = pull_into_memory(factory, source, marks, request.still_wanted))) return hr;
        in_memory = true;
    } else if (made_by_reduction) {
        marks.mark(DecodeStage::materialize);
    }

    if (tiled) {
        ComPtr<IWICBitmapSource> full;
        if (FAILED(hr = WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, frame.Get(), &full))) return hr;
        image.tiles = std::make_shared<TileSource>(std::move(full), source_size, path, frame_index);
    }
    image.source = source;
    image.screen = std::move(laid.screen);
    image.source_in_screen = laid.source_in_screen;
    image.preview_bytes = in_memory ? nullptr : stand_in.source ? stand_in.bytes : preview.bytes;
    image.decoded_size = current;
    image.source_size = upright ? lx::core::oriented_size(source_size, orientation) : source_size;
    image.orientation = upright ? 1 : orientation;
    image.page_count = page_count;
    image.bit_depth = bit_depth;
    image.wide_pixels = wide_pixels;
    image.raw_preview = from_preview;
    image.raw_preview_full = from_preview && preview.near_full;
    image.embedded_preview = stand_in.source != nullptr;
    return S_OK;
}

}  // namespace

HRESULT decode_image(IWICImagingFactory* factory, const std::wstring& path, const DecodeRequest& request,
                     DecodedImage& image, lx::core::DecodeMemory* memory, lx::core::TimingProbe* stages) {
    if (factory == nullptr) return E_POINTER;
    try {
        StageMarks marks(memory, stages, path);
        const HRESULT hr = run_chain(factory, path, request, image, marks);
        if (SUCCEEDED(hr) && memory != nullptr)
            memory->bytes = lx::core::decoded_bytes(image.decoded_size.width, image.decoded_size.height,
                                                    image.wide_pixels);
        return hr;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

}  // namespace lx::win
