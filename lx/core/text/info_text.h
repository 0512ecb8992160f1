#pragma once
// The lines of the information panel: file name; position, size, zoom, file size, frame or page
// and depth; then the capture facts. Parts that have no value are left out together with their
// separator.

#include <cstdint>
#include <string>
#include <vector>

#include "lx/core/metadata/picture_mark.h"
#include "lx/core/view/viewport.h"

namespace lx::core {

// Facts about the entry on screen, gathered by the window. Unfilled fields keep these defaults.
struct InfoFields {
    std::wstring file_name;
    std::wstring companion;     // the RAW of a RAW+JPEG pair, named beside its JPEG
    PictureMark mark;           // the file's stars or reject, beside its name
    std::int32_t position = 0;  // index in the folder list + 1
    std::int32_t count = 0;     // names in the folder list
    PixelSize picture_size;     // oriented size in the file
    std::uint64_t file_bytes = 0;
    float scale = 1.0f;  // effective scale of the view
    bool raw_preview = false;
    bool embedded_preview = false;  // the file's own preview stands in while the picture decodes
    bool view_kept = false;         // flips keep the zoom and the position
    bool loading = false;           // the picture named is coming: a flip waits for its decode
    bool deleted = false;           // another program removed the file on screen
    bool folder_unreadable = false; // the folder cannot be read now
    std::int32_t frame = 0;  // animation frame shown + 1
    std::int32_t frame_count = 0;
    bool paused = false;  // held, or stopped after its last loop
    std::int32_t page = 0;  // from 0
    std::int32_t page_count = 1;
    std::int32_t bit_depth = 0;  // bits per channel of the source
    // Capture facts, already formatted for display.
    std::wstring taken;
    std::wstring camera;
    std::wstring lens;
    std::wstring exposure;
};

// Beside the name of a picture a flip waits for, in the title and the information panel.
inline constexpr wchar_t loading_text[] = L"불러오는 중";
// The file on screen was removed by another program; its picture stays up.
inline constexpr wchar_t deleted_text[] = L"삭제됨";
// The folder followed cannot be read now; the picture on screen stays.
inline constexpr wchar_t unreadable_folder_text[] = L"폴더를 읽을 수 없음";

std::vector<std::wstring> build_info_lines(const InfoFields& fields);

// "1023 B", "2 KB", "8.4 MB", "1.0 GB" with 1 KB = 1024 bytes; empty for 0.
std::wstring format_file_size(std::uint64_t bytes);

// "페이지 2/5" for the second of five pages; empty for a single page or an index out of range.
std::wstring format_page(std::int32_t page, std::int32_t page_count);

// "6.3%" below ten percent, "25%" from there on; empty for a scale that is not positive.
std::wstring format_zoom_percent(float scale);

}  // namespace lx::core
