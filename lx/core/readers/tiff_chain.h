#pragma once
// The main directory chain of a TIFF file (one IFD per page), checked end to end by the program's
// own reader. A system TIFF codec that failed to read a directory, or a value one of its entries
// points to, can be left in a state in which its metadata queries fault, so the decode chain asks
// such a codec for metadata only when this reader found the chain sound.

#include "lx/core/readers/byte_source.h"

#include <cstdint>

namespace lx::core {

struct TiffChain {
    bool tiff = false;             // the source starts with a TIFF header
    bool sound = false;            // every IFD and every value its entries point to lies wholly inside,
                                   // every entry is of a classic TIFF type (1..13), no IFD repeats, the
                                   // chain ends with 0
    std::int32_t pages = 0;        // IFDs read before the chain ended or broke
    std::int32_t orientation = 1;  // IFD0's orientation tag by orientation_of_entry's rule
};

// Follows next-IFD links from IFD0, at most `max_pages` of them; a longer chain is not sound.
TiffChain read_tiff_chain(ByteSource& source);

constexpr std::int32_t tiff_chain_max_pages = 4096;

}  // namespace lx::core
