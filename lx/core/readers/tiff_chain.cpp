#include "lx/core/readers/tiff_chain.h"

#include "lx/core/readers/tiff_reader.h"

#include <unordered_set>

namespace lx::core {
namespace {

// Every entry is of a classic TIFF type and its value, when it does not fit in the entry, lies wholly
// inside the source. A type outside the classic table (BigTIFF's LONG8, SLONG8 and IFD8, or any
// other number) is damage here: a codec reading such an entry as its own table says can read a value
// that is not there, and the directory is no longer what the chain check vouched for.
bool values_inside(ByteSource& source, bool big_endian, std::uint64_t ifd, std::uint16_t entries) {
    for (std::uint64_t i = 0; i < entries; ++i) {
        const std::uint64_t entry = ifd + 2 + 12 * i;
        std::uint16_t type = 0;
        std::uint32_t count = 0;
        std::uint32_t offset = 0;
        if (!read_u16(source, entry + 2, big_endian, type) || !read_u32(source, entry + 4, big_endian, count))
            return false;
        const unsigned unit = tiff_unit_size(type);
        if (unit == 0) return false;
        const std::uint64_t bytes = std::uint64_t{count} * unit;
        if (bytes <= 4) continue;
        if (!read_u32(source, entry + 8, big_endian, offset) || !range_inside(offset, bytes, source.size()))
            return false;
    }
    return true;
}

}  // namespace

TiffChain read_tiff_chain(ByteSource& source) {
    TiffChain chain;
    TiffHeader header;
    if (!read_tiff_header(source, 0, header)) return chain;
    chain.tiff = true;
    const std::uint64_t total = source.size();
    std::unordered_set<std::uint64_t> visited;
    std::uint64_t offset = header.ifd0;
    while (chain.pages < tiff_chain_max_pages) {
        IfdTags tags;
        if (!visited.insert(offset).second || !read_ifd_tags(source, header.big_endian, offset, tags)) return chain;
        // IFD0's own orientation stands even when another of its entries is damaged: it is what the
        // picture is turned by when the codec is not asked.
        if (chain.pages == 0) chain.orientation = orientation_of_slot(source, header.big_endian, tags.orientation);
        std::uint16_t entries = 0;
        read_u16(source, offset, header.big_endian, entries);
        // read_ifd_tags answers 0 for a next-IFD field it cannot read; here that field must be inside.
        if (!range_inside(offset + 2 + 12 * std::uint64_t{entries}, 4, total) ||
            !values_inside(source, header.big_endian, offset, entries))
            return chain;
        ++chain.pages;
        if (tags.next_ifd == 0) {
            chain.sound = true;
            return chain;
        }
        offset = tags.next_ifd;
    }
    return chain;
}

}  // namespace lx::core
