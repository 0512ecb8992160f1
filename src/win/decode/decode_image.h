#pragma once
// The one decode operation of the program: a file path to a DecodedImage, decoding no more pixels
// than the request's box needs.

#include "lx/core/decode/decode_memory.h"
#include "lx/core/measure/timing_probe.h"
#include "src/win/decode/decoded_image.h"

#include <windows.h>
#include <wincodec.h>

#include <string>

namespace lx::win {

// Runs the chain: decoder (a camera RAW file's embedded preview first, unless the request asks for
// the sensor data), frame, the codec's own power-of-two reduction, the chain's pixel format, the
// high-quality scaler, the colour transform, the 16-bit chain's dithering, materializing.
// On success (0) every picture field of `image` is written; `result`, `memory` and `stages` only
// through the two optional pointers, whose stage marks name the seven stages. On failure `image`
// is untouched and the code is returned: E_POINTER for a null factory, E_FAIL for a frame with a
// zero side, WINCODEC_ERR_IMAGESIZEOUTOFRANGE (too_large_code) for a side beyond 32-bit signed or
// a picture whose header states a size no codec is handed (decode_refusal.h), E_OUTOFMEMORY when
// an allocation fails, empty_file_code (lx/core/text/load_error.h) for a file of 0 bytes, otherwise
// the failing call's code.
HRESULT decode_image(IWICImagingFactory* factory, const std::wstring& path, const DecodeRequest& request,
                     DecodedImage& image, lx::core::DecodeMemory* memory, lx::core::TimingProbe* stages);

}  // namespace lx::win
