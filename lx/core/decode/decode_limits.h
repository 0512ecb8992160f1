#pragma once
// Whether a picture can be handed to a codec at all, from what its header states
// (lx/core/readers/picture_header.h), before any codec is asked to open it. A codec that is handed
// a picture whose decode it cannot hold may fault rather than fail (Wine's PNG codec on a
// 40000 × 40000 picture takes the process down), so the decode chain refuses such a picture itself.
//
// Two limits, both on the whole picture: a codec fit to the window may still decode all of it on
// opening (Wine's JPEG codec does), so a reduced view needs no less.
// - WIC's per-bitmap limit: every size and stride WIC copies with is a 32-bit count of bytes
//   (IWICBitmapSource::CopyPixels, IWICBitmapLock::GetDataPointer), so one bitmap holds at most
//   2^32 − 1 bytes. Both the picture in the codec's own format and in the chain's (32 bits a pixel,
//   64 on the 16-bit chain) must stay within it.
// - The memory the machine can still give the process: the codec's own decode must fit in it. The
//   chain past the codec is reduced to the window or pulled in bands, and an allocation of it that
//   fails is a failure the chain returns (E_OUTOFMEMORY), not a fault.

#include "lx/core/readers/picture_header.h"

#include <cstdint>

namespace lx::core {

// The largest bitmap WIC's 32-bit byte counts can describe.
inline constexpr std::uint64_t wic_bitmap_limit_bytes = 0xFFFFFFFFu;

struct FullDecodeBytes {
    std::uint64_t codec = 0;  // rows of `bits_per_pixel`, each rounded up to whole bytes
    std::uint64_t chain = 0;  // 4 bytes a pixel, 8 on the 16-bit chain
};

// Bytes of the whole picture, each figure saturating at UINT64_MAX (sides up to 2^32 − 1 times 64
// bits a pixel pass 64 bits). `precision` is --precision's value (decode_rules.h: wants_16bit).
FullDecodeBytes full_decode_bytes(const PictureHeader& header, std::uint32_t precision);

enum class DecodeRefusal {
    none,
    past_bitmap_limit,  // the codec's or the chain's whole picture passes wic_bitmap_limit_bytes
    past_memory,        // the codec's whole picture passes the memory the machine can give
};

// `memory_available`: bytes the process can still be given; 0 when it is not known, and then only
// the bitmap limit counts.
DecodeRefusal decode_refusal(const PictureHeader& header, std::uint32_t precision, std::uint64_t memory_available);

}  // namespace lx::core
