#pragma once
// The words of a picture's mark: the stars or "거부" in the title and the information panel, and
// why a mark could not be written. Error numbers are the Windows ones, spelled out so the texts
// build and are tested anywhere.

#include <cstdint>
#include <string>
#include <string_view>

#include "lx/core/metadata/mark_editor.h"
#include "lx/core/metadata/picture_mark.h"

namespace lx::core {

inline constexpr wchar_t reject_text[] = L"거부";

// "★★★★☆" for four stars, "거부" for a reject, empty for none.
std::wstring mark_text(PictureMark mark);

// Why a mark was not written: the file's own layout (`status` not edited), or the write's
// HRESULT when the edit was made (`code`).
enum class MarkFailure : std::int32_t {
    no_road = 1,         // a format with no place for a mark (PNG, GIF, BMP, …)
    layout = 2,          // a layout the editor will not rewrite
    no_room = 3,         // the metadata would not fit
    read_only = 4,       // the file or its folder may not be written
    in_use = 5,          // another program holds the file open
    disk_full = 6,
    missing = 7,         // the file went away
    failed = 8,          // anything else
};
MarkFailure mark_failure_kind(MarkEditStatus status, std::int32_t code);

// What was to be written: the mark, or the turn on screen (Ctrl+S).
enum class WrittenFact : std::int32_t { mark, turn };

// The reason in words, a blank line, the full path, and the error code when there is one; the
// original file is said to be as it was.
std::wstring mark_failure_text(std::wstring_view full_path, MarkFailure kind, std::int32_t code,
                               WrittenFact fact = WrittenFact::mark);

}  // namespace lx::core
