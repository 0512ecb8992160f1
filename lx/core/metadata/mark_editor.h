#pragma once
// The byte-level reader and editor of a picture's mark (picture_mark.h). An edit changes the
// metadata alone: the picture's coded data and every other segment stay byte for byte as they were.
//
// JPEG: the mark goes into the first APP1 "Exif\0\0" block (IFD0's Rating and RatingPercent) and
// the first APP1 XMP packet; a missing block is added after the leading APP0 segments. An EXIF
// block whose IFD0 lacks the tags is given a new IFD0 at the block's end and the TIFF header
// repointed to it: nothing that is addressed moves, so the IFD1 thumbnail, the Exif and GPS
// sub-IFDs and maker notes keep their offsets. Tags already there are set in place.
// TIFF (.tif): the image data must not move, so the new IFD0 and its XMP packet are appended at the
// file's end and the header repointed (the old IFD0 stays, unreferenced).
// A camera RAW file is never written: its mark lives in the sidecar, whose other content stays.
//
// A file that cannot be edited safely is refused with the reason, never half-edited. The walks are
// bounded like the other readers (jpeg_markers.h, tiff_reader.h).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lx/core/files/format_table.h"
#include "lx/core/metadata/picture_mark.h"
#include "lx/core/readers/byte_source.h"

namespace lx::core {

enum class MarkEditStatus : std::int32_t {
    edited,          // `bytes` is the whole new file
    not_readable,    // not a JPEG or TIFF of a kind the editor knows (BigTIFF, a damaged header)
    unusual_layout,  // segments or directories the editor will not rewrite without losing something
    no_room,         // the new EXIF block or XMP packet would not fit one APP1 segment, or past 4 GB
};

struct MarkEdit {
    MarkEditStatus status = MarkEditStatus::not_readable;
    std::vector<std::uint8_t> bytes;
    PictureMark before;  // the mark the file carried (0 when none)
};

// Where a file's mark is written.
enum class MarkRoad : std::int32_t { none, jpeg, tiff, sidecar };
MarkRoad mark_road(FormatFamily family);
// "<folder>\<stem>.xmp" for a camera RAW file: IMG_1.CR2 → IMG_1.xmp.
std::wstring sidecar_path_of(const std::wstring& path);

// The mark the file carries: xmp:Rating when its packet has one, else EXIF's Rating (1..5); none
// when it carries neither.
std::optional<PictureMark> read_jpeg_mark(ByteSource& source);
std::optional<PictureMark> read_tiff_mark(ByteSource& source);
std::optional<PictureMark> read_sidecar_mark(std::span<const std::uint8_t> sidecar);

MarkEdit edit_jpeg_mark(std::span<const std::uint8_t> file, PictureMark mark);
MarkEdit edit_tiff_mark(std::span<const std::uint8_t> file, PictureMark mark);
// `sidecar` empty: there is none yet, and a new one is made.
MarkEdit edit_sidecar_mark(std::span<const std::uint8_t> sidecar, PictureMark mark);

// The turn on screen saved into the file: IFD0's Orientation (274) set to `orientation` (1..8), by
// the same rules as the mark's tags (in place when there, else a new IFD0 at the end of the EXIF
// block or the TIFF file; a JPEG without EXIF is given a block of its own). `before` is the
// orientation the file had (1 when none).
struct TurnEdit {
    MarkEditStatus status = MarkEditStatus::not_readable;
    std::vector<std::uint8_t> bytes;
    std::int32_t before = 1;
};
TurnEdit edit_jpeg_orientation(std::span<const std::uint8_t> file, std::int32_t orientation);
TurnEdit edit_tiff_orientation(std::span<const std::uint8_t> file, std::int32_t orientation);

// Where a JPEG's coded picture begins: its first frame header (SOFn), as the edits keep it; none
// when no frame header comes before the scan.
std::optional<std::uint64_t> jpeg_frame_offset(std::span<const std::uint8_t> file);

}  // namespace lx::core
