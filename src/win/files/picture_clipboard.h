#pragma once
// Ctrl+C and Ctrl+Shift+C. A copied picture goes on the clipboard as the file (CF_HDROP, for
// Explorer) and as the picture (CF_DIB, for image programs). The picture is the page on screen,
// turned as on screen; it is promised at once (delayed rendering), so the copy itself is instant,
// and rendered at once on a thread of its own from the file as it is then (clipboard_render.h):
// what a later paste gets is the picture as copied, even after the file was deleted or saved over.
//
// A paste (WM_RENDERFORMAT) waits, within a bound, for that render and hands its bitmap over;
// before the window goes, a promise still on the clipboard is kept for good (WM_RENDERALLFORMATS).
// A render that cannot give the picture withdraws the promise, leaving the file alone on the
// clipboard; a picture too large for the clipboard, or its memory not to be had, is said to the
// user. The window's Delete waits, within a bound, for a render that still reads the file.
//
// Everything here runs on the window's thread except the renders: each job's result is written by
// its thread under the job's lock, and the thread posts the window a message when it has ended.

#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "lx/core/files/clipboard_bytes.h"
#include "lx/core/text/copy_text.h"
#include "src/win/files/clipboard_render.h"

namespace lx::win {

// How long a paste, or the window's closing, waits for a render under way.
inline constexpr DWORD clipboard_render_wait_ms = 10000;

// What to say when the picture could not go on the clipboard.
struct CopyRefused {
    lx::core::CopyRefusal why = lx::core::CopyRefusal::too_large;
    lx::core::PixelSize shown;
    std::wstring path;
};

class PictureClipboard {
public:
    // Bitmaps past `limit_bytes` are refused as too large (a test's lower limit stands in for a
    // picture of gigabytes).
    explicit PictureClipboard(std::uint64_t limit_bytes = lx::core::dib_limit_bytes);
    // Every render under way is cancelled and its thread waited for.
    ~PictureClipboard();
    PictureClipboard(const PictureClipboard&) = delete;
    PictureClipboard& operator=(const PictureClipboard&) = delete;

    // The file and the promised picture, whose render starts now; `ended_message` is posted to
    // `owner` when it has ended. False when the clipboard could not be had.
    bool copy_picture(HWND owner, const CopiedPicture& picture, UINT ended_message);
    // Text alone (the full path).
    static bool copy_text(HWND owner, const std::wstring& text);

    // WM_RENDERFORMAT: the clipboard is open for the one pasting; the picture is put there when
    // its render ends within the bound.
    void render(UINT format);
    // WM_RENDERALLFORMATS: the window is going; the promise is kept if the clipboard is still ours.
    void render_all(HWND owner);
    // WM_DESTROYCLIPBOARD: another copy replaced ours; its render is cancelled.
    void released();
    // The render's message: finished threads are joined, and a promise that cannot be kept is
    // withdrawn, the file alone staying on the clipboard. What to say, when the picture was too
    // large or its memory could not be had.
    std::optional<CopyRefused> render_ended(HWND owner);
    // A command is about to move `path`: renders still reading it are waited for, at most
    // `wait_ms` in all. False when one still reads it.
    bool let_go_of_file(const std::wstring& path, int wait_ms);

private:
    struct Job;
    static void run(Job& job, std::uint64_t limit_bytes, HWND owner, UINT ended_message);
    void reap();
    void withdraw(HWND owner, const std::wstring& path);

    const std::uint64_t limit_bytes_;
    std::vector<std::unique_ptr<Job>> jobs_;  // the renders whose threads have not been joined
    Job* current_ = nullptr;                  // the render of the picture on the clipboard, in `jobs_`
};

}  // namespace lx::win
