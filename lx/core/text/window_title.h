#pragma once
// The title bar as the viewer's status line, and the program's identity texts: the About box, the
// version line of the help panel and the About item of the system menu.

#include <cstdint>
#include <string>

#include "lx/core/metadata/picture_mark.h"
#include "lx/core/view/viewport.h"

namespace lx::core {

inline constexpr wchar_t program_caption[] = L"뵹 Vesk";
// Beside the zoom in the title and the information panel while flips keep the view.
inline constexpr wchar_t view_kept_text[] = L"보기 유지";
// After the name of a camera's RAW+JPEG pair, which the list holds as one entry.
inline constexpr wchar_t raw_pair_text[] = L" (RAW+JPEG)";

// What the window knows when it refreshes its title. Picture facts are filled only for an entry
// that did not fail; the page fields only for a still picture.
struct TitleFields {
    std::wstring base = program_caption;
    std::wstring file_name;     // empty: nothing shown
    bool raw_pair = false;      // the entry is a RAW+JPEG pair: the name is its JPEG's
    PictureMark mark;           // the file's stars or reject, after its name
    std::int32_t position = 0;  // index in the folder list + 1
    std::int32_t count = 0;     // names in the folder list
    bool failed = false;
    bool loading = false;  // the picture named is coming: a flip waits for its decode
    bool deleted = false;  // another program removed the file; its picture stays up, with no position
                         // but the count left
    bool folder_unreadable = false;  // the folder cannot be read now (removed, the card pulled)
    PixelSize picture_size;  // oriented size in the file
    float scale = 1.0f;      // effective scale of the view
    bool raw_preview = false;
    bool embedded_preview = false;  // the file's own preview stands in while the picture decodes
    bool view_kept = false;         // flips keep the zoom and the position
    std::int32_t page = 0;
    std::int32_t page_count = 1;
    bool slideshow = false;
    std::wstring sort;  // the folder's order when it is not the name order ("정렬: 찍은 날짜")
    // The folder narrowed by the marks ("★3 이상"): `position` and `count` are within it then, and
    // a position of 0 is a picture on screen that the user's own mark took out of it.
    std::wstring narrowing;
    bool render_failed = false;  // the renderer's last paint failed
    std::int32_t render_error = 0;
    // Said first until the next command or flip: what a file command just did ("옮김: D:\keep"), the
    // folder arrived in, or that there is none further.
    std::wstring note;
};

std::wstring build_title(const TitleFields& fields);
std::wstring build_about_text();
// The last line of the help panel: name, version and copyright.
std::wstring build_version_line();
// The system-menu item that opens the About box.
std::wstring about_menu_text();

}  // namespace lx::core
