#include "src/win/dialogs/text_window.h"

#include <algorithm>

#include "lx/core/text/text_window_layout.h"

namespace lx::win {
namespace {

using lx::core::ScreenRect;

// The message boxes' own font, so the window reads like one; deleted on every road.
class MessageFont {
public:
    MessageFont() {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            font_ = CreateFontIndirectW(&metrics.lfMessageFont);
    }
    ~MessageFont() {
        if (font_ != nullptr) DeleteObject(font_);
    }
    MessageFont(const MessageFont&) = delete;
    MessageFont& operator=(const MessageFont&) = delete;
    HFONT get() const { return font_ != nullptr ? font_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

private:
    HFONT font_ = nullptr;
};

struct Screen {
    ScreenRect work_area;
    double scale = 1;
};

// Ownerless boxes come up on the primary monitor; so does this window.
Screen primary_screen() {
    Screen screen;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info))
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &info.rcWork, 0);
    screen.work_area = {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
    if (const HDC dc = GetDC(nullptr)) {
        const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
        if (dpi > 0) screen.scale = dpi / 96.0;
        ReleaseDC(nullptr, dc);
    }
    return screen;
}

// The text's size in `font`: wrapped at `width`, or with `width` 0 each line as long as it is.
SIZE text_size(HFONT font, const std::wstring& text, int width) {
    SIZE size{0, 0};
    const HDC dc = GetDC(nullptr);
    if (dc == nullptr) return size;
    const HGDIOBJ previous = SelectObject(dc, font);
    RECT r{0, 0, width, 0};
    const UINT flags = DT_CALCRECT | DT_EXPANDTABS | DT_NOPREFIX | (width > 0 ? DT_WORDBREAK : 0);
    if (!text.empty()) DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, flags);
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    size.cx = r.right - r.left;
    size.cy = r.bottom - r.top;
    return size;
}

// An edit control ends its lines in CR LF.
std::wstring with_crlf(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) out += L'\r';
        out += text[i];
    }
    return out;
}

LRESULT CALLBACK text_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
        DestroyWindow(window);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

bool register_class(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = text_window_proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = text_window_class;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND child(HWND parent, DWORD ex_style, const wchar_t* cls, const wchar_t* text, DWORD style, const ScreenRect& r,
           int id, HFONT font) {
    const HWND w = CreateWindowExW(ex_style, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                                   r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   GetModuleHandleW(nullptr), nullptr);
    if (w != nullptr) SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return w;
}

// Like a message box's own loop: until the window is gone. A quit message closes the window and is
// posted again for the loop that follows.
void run_modal(HWND window) {
    MSG msg;
    while (IsWindow(window)) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            DestroyWindow(window);
            if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        // The text control would keep Enter and Esc for itself; here both close, as in a box.
        if (msg.message == WM_KEYDOWN && (msg.wParam == VK_ESCAPE || msg.wParam == VK_RETURN) &&
            (msg.hwnd == window || IsChild(window, msg.hwnd))) {
            DestroyWindow(window);
            continue;
        }
        if (IsDialogMessageW(window, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace

void show_text_box(const std::wstring& text, const std::wstring& caption, UINT icon) {
    const Screen screen = primary_screen();
    std::int32_t height = 0;
    {
        const MessageFont font;
        // A message box wraps its text at about half the screen's width or less: measured at that
        // width, the height is on the tall side.
        height = text_size(font.get(), text, (screen.work_area.right - screen.work_area.left) / 2).cy;
    }
    if (lx::core::message_box_fits(height, screen.scale, screen.work_area)) {
        MessageBoxW(nullptr, text.c_str(), caption.c_str(), icon);
    } else {
        show_text_window(text, caption, icon);
    }
}

void show_text_window(const std::wstring& text, const std::wstring& caption, UINT icon) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const lx::core::ProblemFirst parts = lx::core::split_problem_line(text);
    const MessageFont font;
    const Screen screen = primary_screen();
    constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    constexpr DWORD ex_style = WS_EX_DLGMODALFRAME;
    RECT edges{0, 0, 0, 0};
    AdjustWindowRectEx(&edges, style, FALSE, ex_style);
    const ScreenRect frame{-edges.left, -edges.top, edges.right, edges.bottom};

    lx::core::TextWindowInputs in;
    in.work_area = screen.work_area;
    in.scale = screen.scale;
    in.frame = frame;
    in.first_line_height =
        text_size(font.get(), parts.first_line,
                  lx::core::text_window_first_line_width(screen.work_area, screen.scale, frame)).cy;
    const SIZE rest = text_size(font.get(), parts.rest, 0);
    in.rest_width = rest.cx;
    in.rest_height = rest.cy;
    in.scrollbar = GetSystemMetrics(SM_CXVSCROLL);
    const lx::core::TextWindowLayout layout = lx::core::text_window_layout(in);

    const HWND window =
        register_class(instance)
            ? CreateWindowExW(ex_style, text_window_class, caption.c_str(), style, layout.window.left,
                              layout.window.top, layout.window.right - layout.window.left,
                              layout.window.bottom - layout.window.top, nullptr, nullptr, instance, nullptr)
            : nullptr;
    if (window == nullptr) {
        // No window of our own: the plain box still tells the user, if less well.
        MessageBoxW(nullptr, text.c_str(), caption.c_str(), icon);
        return;
    }
    child(window, 0, L"STATIC", parts.first_line.c_str(), SS_LEFT | SS_NOPREFIX, layout.first_line,
          text_window_first_line_id, font.get());
    // Wine's edit control faults when it is handed a text with more lines than it shows at once: the
    // text goes into the control while it is tall enough for all of it, and the control then takes
    // its place in the layout (where it scrolls).
    ScreenRect filling = layout.text;
    filling.bottom = filling.top + std::clamp(in.rest_height + in.rest_height / 4 + 100,
                                              layout.text.bottom - layout.text.top, 32000);
    const HWND edit = child(window, WS_EX_CLIENTEDGE, L"EDIT", L"",
                            WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL |
                                ES_AUTOHSCROLL,
                            filling, text_window_text_id, font.get());
    if (edit != nullptr) {
        const std::wstring shown = with_crlf(parts.rest);
        // A long report is more than the default 30,000 characters.
        SendMessageW(edit, EM_SETLIMITTEXT, shown.size() + 1, 0);
        SetWindowTextW(edit, shown.c_str());
        SetWindowPos(edit, nullptr, layout.text.left, layout.text.top, layout.text.right - layout.text.left,
                     layout.text.bottom - layout.text.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const HWND ok = child(window, 0, L"BUTTON", L"확인", WS_TABSTOP | BS_DEFPUSHBUTTON, layout.button, IDOK, font.get());
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    if (ok != nullptr) SetFocus(ok);
    run_modal(window);
}

}  // namespace lx::win
