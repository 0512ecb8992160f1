#pragma once
// Ctrl+C and Ctrl+Shift+C. A copied picture goes on the clipboard as the file (CF_HDROP, for
// Explorer) and as a promise of the picture (CF_DIB, for image programs): the picture is decoded at
// its full size, turned as it stands on screen, only when a program pastes it (WM_RENDERFORMAT), so
// the copy itself is instant. Before the window goes, a promise still on the clipboard is kept for
// good (WM_RENDERALLFORMATS). All on the window's thread.

#include <windows.h>
#include <wincodec.h>

#include <cstdint>
#include <string>

namespace lx::win {

class PictureClipboard {
public:
    // The file and the promised picture; `orientation` is the EXIF-style orientation on screen (the
    // file's own with the quarter turns). False when the clipboard could not be had.
    bool copy_picture(HWND owner, const std::wstring& path, std::int32_t orientation);
    // Text alone (the full path).
    static bool copy_text(HWND owner, const std::wstring& text);

    // WM_RENDERFORMAT: the clipboard is open for the owner; the picture is put there now.
    void render(UINT format, IWICImagingFactory* factory);
    // WM_RENDERALLFORMATS: the window is going; the promise is kept if the clipboard is still ours.
    void render_all(HWND owner, IWICImagingFactory* factory);
    // WM_DESTROYCLIPBOARD: another copy replaced ours.
    void released() { path_.clear(); }

private:
    std::wstring path_;  // of the promised picture; empty when nothing is promised
    std::int32_t orientation_ = 1;
};

}  // namespace lx::win
