#pragma once
// Reading what the folder's pictures say of themselves in their headers, on a thread of its own, so
// the window never waits for a file: the capture times the date-taken order needs, and the marks the
// narrowing by marks and the sweep of the rejects need (one reader for each). The window hands over
// names (with the stamps they are listed under) and takes the records back in batches, filled by the
// reader's `Fill`. Each file is read from its header only: the JPEG's markers up to its APP1
// segments, a TIFF-based file's first directories, a RAW's sidecar, never the picture's data. A file
// asked for again under the same stamp is not read again; a file that cannot be read comes back as
// read with nothing found, so it is not asked for again either.
//
// Owned by the window and called from its thread only. The window is posted `message` (both
// parameters 0) at most once per take; nothing is posted while the mutex is held. The thread
// sleeps while nothing is asked.

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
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

// What a reader reads of the file at `path` into its record (name and stamp given; it marks the
// record read). Called on the reader's thread.
using HeaderFill = std::function<void(const std::wstring& path, lx::core::ListedFile& record)>;

// Fills `taken` and `taken_read`.
void fill_capture_time(const std::wstring& path, lx::core::ListedFile& record);

class FolderHeaderReader {
public:
    explicit FolderHeaderReader(HeaderFill fill) : fill_(std::move(fill)) {}
    ~FolderHeaderReader();
    FolderHeaderReader(const FolderHeaderReader&) = delete;
    FolderHeaderReader& operator=(const FolderHeaderReader&) = delete;

    // Reads `files` in `folder`, in the order given. Asking for another folder drops what was
    // asked for the one before and what it read.
    void read(const std::wstring& folder, const std::vector<lx::core::ListedFile>& files, HWND window, UINT message);
    // The records read since the last take (name, stamp and what the fill read), all of `folder`.
    std::vector<lx::core::ListedFile> take(std::wstring& folder);
    // Ends the thread; nothing is posted afterwards.
    void stop();

private:
    void run() noexcept;

    const HeaderFill fill_;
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
