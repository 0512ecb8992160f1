#pragma once
// A picture file's mark (lx/core/metadata/picture_mark.h), read from the file or its sidecar and
// written through the safe replace: JPEG and TIFF files in their own metadata, camera RAW files in
// "<stem>.xmp" beside them (the RAW itself is never written). Both open the file for this one call
// and close it before returning; both may take a while on a large file, so the window calls them
// from the mark worker's thread (mark_worker.h).

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "lx/core/files/folder_news.h"
#include "lx/core/metadata/mark_editor.h"
#include "lx/core/metadata/picture_mark.h"
#include "lx/core/text/mark_text.h"
#include "src/win/files/replace_file_safely.h"

namespace lx::win {

// The mark the file carries; none when it has none, cannot be read, or its kind holds no mark.
std::optional<lx::core::PictureMark> read_file_mark(const std::wstring& path);

struct MarkWritten {
    bool written = false;
    lx::core::PictureMark before;  // the mark the file carried: what an undo writes back
    lx::core::FileStamp stamp;     // the picture file's stamp afterwards (a sidecar leaves it as it was)
    bool sidecar = false;          // written into the sidecar
    // When not written: why, and the HRESULT of the read or write that failed (0 for a refusal).
    lx::core::MarkFailure failure = lx::core::MarkFailure::failed;
    HRESULT code = S_OK;
};

// Fills `mark` and `mark_read` of a folder's record for the folder's reader (folder_header_reader.h):
// the mark read_file_mark gives, 0 when none.
void fill_file_mark(const std::wstring& path, lx::core::ListedFile& record);

// Writes `orientation` (1..8) into a JPEG's or TIFF's EXIF orientation; `before` is not used, and a
// camera RAW file or a format with no orientation tag has no road. The picture is never re-encoded.
MarkWritten write_file_turn(const std::wstring& path, std::int32_t orientation,
                            const TemporaryWrite& write = TemporaryWrite{});

// Sets the file's mark to `mark` and tells the mark it had. The picture's coded data and every other
// part of the file stay byte for byte; a file that cannot be edited safely is left as it was.
MarkWritten write_file_mark(const std::wstring& path, lx::core::PictureMark mark,
                            const TemporaryWrite& write = TemporaryWrite{});

}  // namespace lx::win
