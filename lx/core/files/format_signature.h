#pragma once
// What a file's first bytes say it is, for the families of the format table. The folder list and
// the decode chain go by the name; the codecs look at the bytes anyway. This is for telling the user
// what a file really holds when its name says otherwise.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "lx/core/files/format_table.h"

namespace lx::core {

// Enough of a file's start for every signature below.
inline constexpr std::size_t format_signature_bytes = 64;

// The family whose signature the bytes begin with: JPEG FF D8 FF; PNG's eight bytes; GIF87a or
// GIF89a; BMP "BM" with a known header size; TIFF II*\0 or MM\0* (and BigTIFF); WebP RIFF....WEBP;
// an ISO media file's "ftyp" brands (HEIF, AVIF, Canon CR3); JPEG XL's codestream or container;
// the camera RAW headers that are not plain TIFF (CR2, ORF, RW2, RAF). None when no family's
// signature fits, or the bytes are too few for it.
FormatFamily format_family_of_bytes(std::span<const std::uint8_t> head);

// What a file's first bytes said: the family they begin with (none: no known format's); nullopt
// when they could not be read, as for an empty or missing file.
using FileContent = std::optional<FormatFamily>;

// Whether bytes of family `content` are what a file named for family `named` holds: the same
// family, or a camera RAW file built on plain TIFF (DNG, NEF, ARW and others begin as TIFF does).
bool content_fits_name(FormatFamily content, FormatFamily named);

// Whether what was read of a file disagrees with its name: the bytes were read, the name's
// extension is in the table, and the bytes are not what such a name holds (another family's, or
// no known format's).
bool content_disagrees(std::wstring_view path, FileContent content);

// The family to name for a file: what its bytes say when they name one its name does not hold, else
// what its name says.
FormatFamily reported_family(std::wstring_view path, FileContent content);

}  // namespace lx::core
