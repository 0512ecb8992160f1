#pragma once
// Reading the capture times the date-taken order needs, on a thread of its own, so the window
// never waits for a file: the window hands over names (with the stamps they are listed under) and
// takes the times back in batches. Each file is read from its header only: the JPEG's markers up
// to its APP1 segment's EXIF structure, or a TIFF-based file's first directories, never the
// picture's data. A file asked for again under the same stamp is not read again; a file that
// cannot be read, or holds no date, comes back with no time, so it is not asked for again either.
//
// Owned by the window and called from its thread only. The window is posted `message` (both
// parameters 0) at most once per take; nothing is posted while the mutex is held. The thread
// sleeps while nothing is asked.

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "lx/core/files/folder_news.h"

namespace lx::win {

// The capture time of one file as capture_time_value gives it; 0 when it has none or cannot be read.
std::uint64_t read_capture_time(const std::wstring& path);

class CaptureTimeReader {
public:
    CaptureTimeReader() = default;
    ~CaptureTimeReader();
    CaptureTimeReader(const CaptureTimeReader&) = delete;
    CaptureTimeReader& operator=(const CaptureTimeReader&) = delete;

    // Reads the times of `files` in `folder`, in the order given. Asking for another folder drops
    // what was asked for the one before and what it read.
    void read(const std::wstring& folder, const std::vector<lx::core::ListedFile>& files, HWND window, UINT message);
    // The times read since the last take (name, stamp, time, read), all of `folder`.
    std::vector<lx::core::ListedFile> take(std::wstring& folder);
    // Ends the thread; nothing is posted afterwards.
    void stop();

private:
    void run() noexcept;

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    // Guarded by mutex_.
    bool stopping_ = false;
    std::wstring folder_;
    std::deque<lx::core::ListedFile> queue_;
    std::set<std::pair<std::wstring, lx::core::FileStamp>> asked_;  // of folder_
    std::vector<lx::core::ListedFile> done_;
    HWND window_ = nullptr;
    UINT message_ = 0;
    bool posted_ = false;
};

}  // namespace lx::win
