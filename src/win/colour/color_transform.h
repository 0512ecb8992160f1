#pragma once
// Converting a picture from the colours it carries into the monitor's profile, with WIC's colour
// transformer. Every failure here means "no colour management for this picture", never an error.

#include "src/win/decode/decoded_image.h"

#include <windows.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cstdint>
#include <vector>

namespace lx::win {

// The frame's first colour context, or none when it has none or only an EXIF sRGB tag (which counts
// as no colour information).
Microsoft::WRL::ComPtr<IWICColorContext> embedded_color_context(IWICImagingFactory* factory,
                                                                 IWICBitmapFrameDecode* frame);

// A colour context of the ICC profile in `profile`; none when it is empty or not a profile.
Microsoft::WRL::ComPtr<IWICColorContext> profile_color_context(IWICImagingFactory* factory,
                                                                const std::vector<std::uint8_t>& profile);

// Whether build_color_transform can make a transform at all for a picture with (or without) colours
// of its own: false when it surely makes none, so the pixels are final once decoded.
bool color_transform_possible(const DecodeRequest& request, bool picture_has_colors);

// A transform of `source` from `picture_colors` (the picture's colour context; null: none, which
// "always" takes as sRGB) into the request's monitor profile; none under "off", without a
// profile, or when any step fails. The output format is the first the transformer accepts:
// 64bppPRGBA, 64bppRGBA, 32bppPBGRA, 32bppBGRA on the 16-bit chain, 32bppPBGRA, 32bppBGRA on the
// 8-bit chain.
Microsoft::WRL::ComPtr<IWICColorTransform> build_color_transform(IWICImagingFactory* factory,
                                                                 IWICColorContext* picture_colors,
                                                                 IWICBitmapSource* source,
                                                                 const DecodeRequest& request,
                                                                 bool wide_chain);

}  // namespace lx::win
