/*
 * Lays an owned popup with an edit control and a note over the parent's client area, and reports
 * Enter and Esc to the parent by posted messages. open builds the windows and replaces the edit's
 * window procedure with edit_proc, which finds its RenameBox through the window's user data and
 * passes on what it does not handle; close undoes this. box_rects and on_screen give the layout
 * for both open and place. Neither key closes the box by itself: the parent can read text and then
 * call close or say.
 */
#include "src/win/dialogs/rename_box.h"

#include <algorithm>
#include <cmath>

#include "lx/core/files/new_name.h"
#include "lx/core/files/path_helpers.h"
#include "lx/core/text/rename_text.h"

namespace lx::win {
namespace {

// At 96 DPI; scaled by the window's DPI.
constexpr float margin = 14.0f;
constexpr float widest = 560.0f;
// Both font sizes also set the row heights in box_rects: 16 + 12 = 28 for the edit and 13 + 10 =
// 23 for the note.
constexpr float font_size = 16.0f;
constexpr float note_font_size = 13.0f;

// In the window's client coordinates; the popup covers both.
struct BoxRects {
    RECT edit;
    RECT note;
};

// The popup's rectangle on the screen, over the box's place in the client area.
RECT on_screen(HWND parent, const BoxRects& r) {
    // A popup is placed in screen coordinates, so with the client area at (300, 200) an edit at
    // (120, 14) puts its corner at (420, 214).
    POINT corner{r.edit.left, r.edit.top};
    ClientToScreen(parent, &corner);
    return {corner.x, corner.y, corner.x + (r.edit.right - r.edit.left), corner.y + (r.note.bottom - r.edit.top)};
}

bool register_popup_class(HINSTANCE instance, WNDPROC proc) {
    WNDCLASSEXW wc{sizeof wc};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    wc.hbrBackground = nullptr;
    wc.lpszClassName = rename_box_class;
    // The class stays registered after the first box, so a later open finds it there and counts
    // that as success.
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// At 96 DPI a client area 800 wide gives a margin of 14 and a width of min(772, 560) = 560 from
// left 120, with the edit from 14 to 42 and the note from 42 to 65. At 144 DPI the same area gives
// min(758, 840) = 758 from left 21. The floor of 40 keeps the width positive in a very narrow
// window.
BoxRects box_rects(lx::core::PixelSize client, std::uint32_t dpi) {
    const float s = static_cast<float>(dpi == 0 ? 96 : dpi) / 96.0f;
    const int m = static_cast<int>(std::lround(margin * s));
    const int width = std::max(40, std::min(client.width - 2 * m, static_cast<int>(std::lround(widest * s))));
    const int left = std::max(0, (client.width - width) / 2);
    const int edit_height = static_cast<int>(std::lround((font_size + 12.0f) * s));
    const int note_height = static_cast<int>(std::lround((note_font_size + 10.0f) * s));
    return {{left, m, left + width, m + edit_height},
            {left, m + edit_height, left + width, m + edit_height + note_height}};
}

constexpr COLORREF note_band = RGB(40, 40, 44);
constexpr COLORREF note_text = RGB(230, 230, 234);
constexpr COLORREF refusal_text = RGB(255, 196, 96);

}  // namespace

RenameBox::~RenameBox() {
    // The windows go first, while the brush they paint with still exists; faces_ is destroyed
    // after this body.
    close();
    if (note_brush_ != nullptr) DeleteObject(note_brush_);
}

HBRUSH RenameBox::colour_note(HDC dc) {
    // Made once and kept, because the control paints with the returned brush after this call and
    // the system does not delete it.
    if (note_brush_ == nullptr) note_brush_ = CreateSolidBrush(note_band);
    SetTextColor(dc, refused_ ? refusal_text : note_text);
    // Same colour as the brush, or the text would stand in boxes of another shade.
    SetBkColor(dc, note_band);
    return note_brush_;
}

bool RenameBox::open(HWND parent, const std::wstring& path, UINT notify, lx::core::PixelSize client,
                     std::uint32_t dpi) {
    close();
    const float s = static_cast<float>(dpi == 0 ? 96 : dpi) / 96.0f;
    bool remade = false;
    if (!faces_.ensure(note_font_size * s, font_size * s, remade)) return false;
    const BoxRects r = box_rects(client, dpi);
    const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    if (!register_popup_class(instance, &RenameBox::popup_proc)) return false;
    const RECT at = on_screen(parent, r);
    popup_ = CreateWindowExW(WS_EX_TOOLWINDOW, rename_box_class, rename_box_caption, WS_POPUP | WS_CLIPCHILDREN, at.left,
                             at.top, at.right - at.left, at.bottom - at.top, parent, nullptr, instance, nullptr);
    if (popup_ == nullptr) return false;
    SetWindowLongPtrW(popup_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    const std::wstring name = lx::core::file_name(path);
    const int width = r.edit.right - r.edit.left;
    edit_ = CreateWindowExW(0, L"EDIT", name.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 0, 0, width,
                            r.edit.bottom - r.edit.top, popup_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(rename_box_edit_id)), instance, nullptr);
    note_ = CreateWindowExW(0, L"STATIC", std::wstring(lx::core::rename_heading).c_str(),
                            WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE, 0, r.edit.bottom - r.edit.top,
                            width, r.note.bottom - r.note.top, popup_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(rename_box_note_id)), instance, nullptr);
    // close copes with a half-made box: it destroys the popup with whichever control was made, and
    // edit_default_ is still null.
    if (edit_ == nullptr || note_ == nullptr) {
        close();
        return false;
    }
    parent_ = parent;
    notify_ = notify;
    path_ = path;
    refused_ = false;
    SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(faces_.body()), FALSE);
    SendMessageW(note_, WM_SETFONT, reinterpret_cast<WPARAM>(faces_.first()), FALSE);
    // The pointer goes in before the procedure is replaced, since edit_proc finds the box through
    // it.
    SetWindowLongPtrW(edit_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    edit_default_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RenameBox::edit_proc)));
    // The name before its extension, as Explorer selects it.
    SendMessageW(edit_, EM_SETSEL, 0, static_cast<LPARAM>(lx::core::name_stem_length(name)));
    ShowWindow(popup_, SW_SHOW);
    focus();
    return true;
}

void RenameBox::close() {
    const bool had_focus = edit_ != nullptr && GetFocus() == edit_;
    // With the old procedure back and the popup's pointer cleared, the messages of destruction no
    // longer reach this object.
    if (edit_ != nullptr && edit_default_ != nullptr)
        SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(edit_default_));
    if (popup_ != nullptr) {
        SetWindowLongPtrW(popup_, GWLP_USERDATA, 0);
        DestroyWindow(popup_);  // and its two controls with it
    }
    popup_ = edit_ = note_ = nullptr;
    edit_default_ = nullptr;
    path_.clear();
    refused_ = false;
    // The keyboard goes back to the window, not to nowhere.
    if (had_focus && parent_ != nullptr && IsWindow(parent_)) SetFocus(parent_);
}

std::wstring RenameBox::text() const {
    if (edit_ == nullptr) return {};
    const int length = GetWindowTextLengthW(edit_);
    // One place more for the terminator GetWindowTextW writes; its return value leaves that out,
    // so resize cuts it off.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(edit_, text.data(), length + 1)));
    return text;
}

void RenameBox::say(const std::wstring& line) {
    if (note_ == nullptr) return;
    // Set before the text so that the repaint already takes the refusal colour, which lasts until
    // open or close resets it.
    refused_ = true;
    SetWindowTextW(note_, line.c_str());
    InvalidateRect(note_, nullptr, TRUE);
}

void RenameBox::place(lx::core::PixelSize client, std::uint32_t dpi) {
    if (popup_ == nullptr) return;
    const BoxRects r = box_rects(client, dpi);
    // An owned popup does not move with its parent, so its place on the screen is worked out anew
    // even when the size is the same.
    const RECT at = on_screen(parent_, r);
    const int width = r.edit.right - r.edit.left;
    MoveWindow(popup_, at.left, at.top, at.right - at.left, at.bottom - at.top, TRUE);
    MoveWindow(edit_, 0, 0, width, r.edit.bottom - r.edit.top, TRUE);
    MoveWindow(note_, 0, r.edit.bottom - r.edit.top, width, r.note.bottom - r.note.top, TRUE);
}

LRESULT CALLBACK RenameBox::popup_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* box = reinterpret_cast<RenameBox*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (box != nullptr) {
        switch (message) {
            case WM_CTLCOLORSTATIC:
                if (reinterpret_cast<HWND>(lparam) == box->note_)
                    return reinterpret_cast<LRESULT>(box->colour_note(reinterpret_cast<HDC>(wparam)));
                break;
            case WM_SETFOCUS:
                // The popup itself takes no typing, so focus that lands on it, as when it is
                // activated again, goes on to the edit.
                box->focus();
                return 0;
            case WM_ERASEBKGND:
                return 1;  // the two controls cover the popup
            default:
                break;
        }
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

void RenameBox::focus() const {
    if (edit_ != nullptr) SetFocus(edit_);
}

LRESULT CALLBACK RenameBox::edit_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* box = reinterpret_cast<RenameBox*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (box == nullptr || box->edit_default_ == nullptr) return DefWindowProcW(window, message, wparam, lparam);
    switch (message) {
        case WM_KEYDOWN:
            if (wparam == VK_RETURN || wparam == VK_ESCAPE) {
                // Posted: the window may close the box, which must not happen inside its own procedure.
                PostMessageW(box->parent_, box->notify_, wparam == VK_RETURN ? rename_box_enter : rename_box_leave, 0);
                return 0;
            }
            break;
        case WM_CHAR:
            // The characters of Enter and Esc would only beep in a one-line box.
            if (wparam == L'\r' || wparam == 0x1B || wparam == L'\n') return 0;
            break;
        case WM_MOUSEWHEEL:
            return 0;  // the box's wheel is not the viewer's
        default:
            break;
    }
    return CallWindowProcW(box->edit_default_, window, message, wparam, lparam);
}

}  // namespace lx::win
