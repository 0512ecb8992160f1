/*
 * Turns a picture's colour information into a WIC transform towards the monitor's profile. A
 * caller first gets a colour context, from the codec's frame or from ICC bytes, and hands it with
 * the pixel source to build_color_transform, which asks color_transform_possible before it creates
 * anything. A null transform leaves the caller with its source as it was. A transform converts no
 * pixels until they are pulled from it.
 */
#include "src/win/colour/color_transform.h"

namespace lx::win {
namespace {

using Microsoft::WRL::ComPtr;

// The EXIF ColorSpace value for sRGB, recognised in a file's tag and assumed for a picture without
// colours.
constexpr std::uint32_t exif_srgb = 1;

}  // namespace

ComPtr<IWICColorContext> embedded_color_context(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame) {
    ComPtr<IWICColorContext> context;
    if (factory == nullptr || frame == nullptr) return context;
    UINT count = 0;
    if (FAILED(frame->GetColorContexts(0, nullptr, &count)) || count == 0) return context;
    if (FAILED(factory->CreateColorContext(&context))) return nullptr;
    IWICColorContext* first = context.Get();
    UINT actual = 0;
    // One slot is offered, so a frame with several contexts gives its first alone.
    if (FAILED(frame->GetColorContexts(1, &first, &actual)) || actual == 0) return nullptr;
    WICColorContextType type = WICColorContextUninitialized;
    UINT space = 0;
    // With null for such a tag, mode 1 leaves the pixels alone, while mode 2 goes on to use an
    // sRGB context all the same.
    if (SUCCEEDED(context->GetType(&type)) && type == WICColorContextExifColorSpace &&
        SUCCEEDED(context->GetExifColorSpace(&space)) && space == exif_srgb)
        return nullptr;
    return context;
}

ComPtr<IWICColorContext> profile_color_context(IWICImagingFactory* factory, const std::vector<std::uint8_t>& profile) {
    ComPtr<IWICColorContext> context;
    // InitializeFromMemory takes a 32-bit length, so a longer profile is refused before the cast
    // could shorten it.
    if (factory == nullptr || profile.empty() || profile.size() > UINT32_MAX ||
        FAILED(factory->CreateColorContext(&context)) ||
        FAILED(context->InitializeFromMemory(profile.data(), static_cast<UINT>(profile.size()))))
        return nullptr;
    return context;
}

bool color_transform_possible(const DecodeRequest& request, bool picture_has_colors) {
    // With a monitor profile set, a picture without colours gives false in mode 1 and true in mode
    // 2.
    return request.color_mode != 0 && !request.monitor_profile.empty() && (picture_has_colors || request.color_mode == 2);
}

ComPtr<IWICColorTransform> build_color_transform(IWICImagingFactory* factory, IWICColorContext* picture_colors,
                                                 IWICBitmapSource* source, const DecodeRequest& request,
                                                 bool wide_chain) {
    if (factory == nullptr || source == nullptr || !color_transform_possible(request, picture_colors != nullptr))
        return nullptr;

    ComPtr<IWICColorContext> from = picture_colors;
    if (!from) {
        if (FAILED(factory->CreateColorContext(&from)) || FAILED(from->InitializeFromExifColorSpace(exif_srgb)))
            return nullptr;
    }
    ComPtr<IWICColorContext> to;
    if (FAILED(factory->CreateColorContext(&to)) || FAILED(to->InitializeFromFilename(request.monitor_profile.c_str())))
        return nullptr;
    ComPtr<IWICColorTransform> transform;
    if (FAILED(factory->CreateColorTransformer(&transform))) return nullptr;

    static const WICPixelFormatGUID wide_formats[] = {GUID_WICPixelFormat64bppPRGBA, GUID_WICPixelFormat64bppRGBA,
                                                      GUID_WICPixelFormat32bppPBGRA, GUID_WICPixelFormat32bppBGRA};
    static const WICPixelFormatGUID narrow_formats[] = {GUID_WICPixelFormat32bppPBGRA, GUID_WICPixelFormat32bppBGRA};
    // The wide list ends in the 8-bit formats, so a 16-bit chain can get an 8-bit transform; the
    // caller has to read the transform's pixel format to know its depth.
    const WICPixelFormatGUID* formats = wide_chain ? wide_formats : narrow_formats;
    const int count = wide_chain ? 4 : 2;
    for (int i = 0; i < count; ++i) {
        if (SUCCEEDED(transform->Initialize(source, from.Get(), to.Get(), formats[i]))) return transform;
    }
    return nullptr;
}

}  // namespace lx::win
