#pragma once
// The box over the window in which the shown file is renamed: an EDIT control near the top of the
// client area holding the file's name with the part before its extension selected, and a line
// under it that says how to end (Enter, Esc) or why the name typed was refused. Both are children
// of a borderless popup owned by the window and laid over its client area, not children of the
// window itself: a child would cut into the surface the presenters draw on (under Wine the
// window's Direct2D frames then never reach the screen). Enter and Esc typed into the box are
// posted to the window as `notify` with rename_box_enter or rename_box_leave in wParam; every key
// typed into it stays in it, so none reaches the viewer's key commands. Only the window's thread
// uses it; the window decides what a name may be.

#include <windows.h>

#include <cstdint>
#include <string>

#include "lx/core/view/viewport.h"
#include "src/win/draw/gdi_faces.h"

namespace lx::win {

inline constexpr WPARAM rename_box_enter = 1;
inline constexpr WPARAM rename_box_leave = 2;
// The popup's class and caption (never drawn), and the controls' ids, for whoever looks for them
// (the tests).
inline constexpr wchar_t rename_box_class[] = L"VeskRenameBox";
inline constexpr wchar_t rename_box_caption[] = L"이름 바꾸기 — 뵹 Vesk";
inline constexpr int rename_box_edit_id = 200;
inline constexpr int rename_box_note_id = 201;

class RenameBox {
public:
    RenameBox() = default;
    ~RenameBox();
    RenameBox(const RenameBox&) = delete;
    RenameBox& operator=(const RenameBox&) = delete;

    // Puts the box up over `parent` for the file `path` and gives it the keyboard; false when its
    // controls cannot be made (nothing is left up then).
    bool open(HWND parent, const std::wstring& path, UINT notify, lx::core::PixelSize client, std::uint32_t dpi);
    void close();
    bool is_open() const { return edit_ != nullptr; }
    const std::wstring& path() const { return path_; }
    // The name as typed.
    std::wstring text() const;
    // The line under the box: why the name was refused, or what went wrong.
    void say(const std::wstring& line);
    // Laid out again over the window's client area as it is now (moved or resized).
    void place(lx::core::PixelSize client, std::uint32_t dpi);
    void focus() const;
    HWND edit() const { return edit_; }
    HWND note() const { return note_; }
    // Whether the note says a refusal (drawn in the warning colour) rather than the hint.
    bool refused() const { return refused_; }
    HWND popup() const { return popup_; }

private:
    static LRESULT CALLBACK edit_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    static LRESULT CALLBACK popup_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    // The note's colours: light text on a dark band, a refusal in a warm colour.
    HBRUSH colour_note(HDC dc);

    HWND parent_ = nullptr;
    HWND popup_ = nullptr;
    HWND edit_ = nullptr;
    HWND note_ = nullptr;
    WNDPROC edit_default_ = nullptr;
    UINT notify_ = 0;
    std::wstring path_;
    bool refused_ = false;
    HBRUSH note_brush_ = nullptr;
    GdiFaces faces_;
};

}  // namespace lx::win
