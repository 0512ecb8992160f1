// Another program beside the viewer, for the whole-program tests of the file commands:
//   file_peer clipboard             prints what the clipboard holds: "file: <path>" for a file list,
//                                   "bitmap: <width>x<height>" for a picture, "text: <text>"
//   file_peer hold <path> <seconds> opens the file without delete sharing, prints "held" and keeps
//                                   it open that long
//   file_peer lock <path> <seconds> the same with no sharing at all (share mode 0)
//   file_peer texts <caption>       prints the texts inside the top-level windows of that caption (an
//                                   edit control's too)
//   file_peer close <caption>       asks the top-level windows of that caption to close (WM_CLOSE)
// Output is UTF-8, one fact a line.

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

void print(const std::wstring& line) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), bytes.data(), size, nullptr, nullptr);
    std::printf("%s\n", bytes.c_str());
    std::fflush(stdout);
}

int read_clipboard() {
    // The owner may be rendering a promised format; try a few times while another program holds it.
    bool opened = false;
    for (int i = 0; i < 50 && !(opened = OpenClipboard(nullptr)); ++i) Sleep(100);
    if (!opened) return 2;
    if (HANDLE drop = GetClipboardData(CF_HDROP); drop != nullptr) {
        const UINT count = DragQueryFileW(static_cast<HDROP>(drop), 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            wchar_t name[32768];
            if (DragQueryFileW(static_cast<HDROP>(drop), i, name, 32768) > 0) print(L"file: " + std::wstring(name));
        }
    }
    if (HANDLE dib = GetClipboardData(CF_DIB); dib != nullptr) {
        if (const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib)); header != nullptr) {
            const LONG height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
            print(L"bitmap: " + std::to_wstring(header->biWidth) + L"x" + std::to_wstring(height));
            GlobalUnlock(dib);
        }
    }
    if (HANDLE text = GetClipboardData(CF_UNICODETEXT); text != nullptr) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(text)); chars != nullptr) {
            print(L"text: " + std::wstring(chars));
            GlobalUnlock(text);
        }
    }
    CloseClipboard();
    return 0;
}

int hold(const wchar_t* path, int seconds, DWORD share = FILE_SHARE_READ) {
    const HANDLE file = CreateFileW(path, GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 2;
    print(L"held");
    Sleep(static_cast<DWORD>(seconds) * 1000);
    CloseHandle(file);
    return 0;
}

// Asked by message: GetWindowTextW does not read an edit control of another process.
BOOL CALLBACK print_child_text(HWND child, LPARAM) {
    wchar_t text[1024] = {};
    DWORD_PTR length = 0;
    if (SendMessageTimeoutW(child, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &length) &&
        length > 0)
        print(text);
    return TRUE;
}

// Every top-level window of that caption: other programs' windows may share it.
int texts(const wchar_t* caption) {
    EnumWindows(
        [](HWND window, LPARAM wanted) -> BOOL {
            wchar_t text[256];
            if (GetWindowTextW(window, text, 256) > 0 && std::wcscmp(text, reinterpret_cast<const wchar_t*>(wanted)) == 0)
                EnumChildWindows(window, print_child_text, 0);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(caption));
    return 0;
}

// A window asked by message closes whatever has the keyboard focus, unlike a typed Alt+F4.
int close(const wchar_t* caption) {
    EnumWindows(
        [](HWND window, LPARAM wanted) -> BOOL {
            wchar_t text[256];
            if (GetWindowTextW(window, text, 256) > 0 && std::wcscmp(text, reinterpret_cast<const wchar_t*>(wanted)) == 0)
                PostMessageW(window, WM_CLOSE, 0, 0);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(caption));
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc >= 2 && std::wcscmp(argv[1], L"clipboard") == 0) return read_clipboard();
    if (argc >= 4 && std::wcscmp(argv[1], L"hold") == 0) return hold(argv[2], _wtoi(argv[3]));
    if (argc >= 4 && std::wcscmp(argv[1], L"lock") == 0) return hold(argv[2], _wtoi(argv[3]), 0);
    if (argc >= 3 && std::wcscmp(argv[1], L"texts") == 0) return texts(argv[2]);
    if (argc >= 3 && std::wcscmp(argv[1], L"close") == 0) return close(argv[2]);
    return 1;
}
