#pragma once
// How deep a WIC pixel format is, asked of the factory's component information.

#include <windows.h>
#include <wincodec.h>

#include <cstdint>

namespace lx::win {

// Bits per pixel of the format; 0 when it cannot be read.
std::uint32_t bits_per_pixel(IWICImagingFactory* factory, const WICPixelFormatGUID& format);

// Bits per pixel divided by channels; 0 when there are no channels or any call fails.
std::uint32_t bits_per_channel(IWICImagingFactory* factory, const WICPixelFormatGUID& format);

}  // namespace lx::win
