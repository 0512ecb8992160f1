/*
 * Looks up a pixel format's component record through the factory and reads its depth from it, with
 * 0 standing for every failed step.
 */
#include "src/win/decode/pixel_format_bits.h"

#include "lx/core/decode/decode_rules.h"

#include <wrl/client.h>

namespace lx::win {
namespace {

using Microsoft::WRL::ComPtr;

ComPtr<IWICPixelFormatInfo> format_info(IWICImagingFactory* factory, const WICPixelFormatGUID& format) {
    ComPtr<IWICComponentInfo> component;
    ComPtr<IWICPixelFormatInfo> info;
    if (factory == nullptr || FAILED(factory->CreateComponentInfo(format, &component))) return info;
    // When the component is not a pixel format the cast fails and `info` stays null, which both
    // callers test before use.
    component.As(&info);
    return info;
}

}  // namespace

std::uint32_t bits_per_pixel(IWICImagingFactory* factory, const WICPixelFormatGUID& format) {
    const ComPtr<IWICPixelFormatInfo> info = format_info(factory, format);
    UINT bits = 0;
    if (!info || FAILED(info->GetBitsPerPixel(&bits))) return 0;
    return bits;
}

std::uint32_t bits_per_channel(IWICImagingFactory* factory, const WICPixelFormatGUID& format) {
    const ComPtr<IWICPixelFormatInfo> info = format_info(factory, format);
    UINT bits = 0;
    UINT channels = 0;
    if (!info || FAILED(info->GetBitsPerPixel(&bits)) || FAILED(info->GetChannelCount(&channels))) return 0;
    // For example, 48 bits over 3 channels give 16, and 32 bits over 4 give 8.
    return lx::core::bits_per_channel_of(bits, channels);
}

}  // namespace lx::win
