#pragma once
// Which roads may give a stand-in for a file, by its format family, and how large a thumbnail to
// ask the shell's cache for. A stand-in goes up on the window's thread before the picture is
// decoded, so a road that would cost a decode is never taken: Wine's JPEG, PNG and GIF codecs
// decode the whole picture when they are opened, and the JPEG, PNG, GIF and BMP codecs have no
// thumbnail of their own to give on Windows either (a JPEG's EXIF thumbnail is read from the file's
// bytes by the program's own reader). TIFF opens on its directory alone and carries reduced
// subfiles and EXIF thumbnails; the other codecs' files are asked as well.

#include "lx/core/files/format_table.h"
#include "lx/core/view/viewport.h"

#include <cstdint>

namespace lx::core {

struct StandInPlan {
    bool own_preview = false;      // the file's own preview, found by the program's readers
    bool codec_thumbnail = false;  // the codec's thumbnail and preview: worth opening the codec for
    bool shell_cache = false;      // what the shell's thumbnail cache already holds
    // The codec is opened only for the picture's facts (size, orientation, profile), and only once
    // the shell's cache has given a thumbnail.
    bool codec_after_cache = false;
};

// The roads a stand-in for a file of `family` may take, tried in the order of the fields. A camera
// RAW file's own preview is already its first decode: nothing stands in for it.
StandInPlan stand_in_plan(FormatFamily family);

// The shell caps the thumbnails it is asked for at this side.
inline constexpr std::int32_t max_shell_thumbnail_side = 1024;

// The side to ask the shell's cache for: the long side of `fit` (the picture fitted into the
// window, or the decode box where the picture's size is not known yet), within the shell's cap;
// 0 for an empty size.
std::int32_t shell_thumbnail_side(PixelSize fit);

}  // namespace lx::core
