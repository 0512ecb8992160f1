#include "src/win/files/folder_header_reader.h"

#include <new>

#include "lx/core/files/path_helpers.h"
#include "lx/core/files/sort_order.h"
#include "lx/core/readers/byte_source.h"
#include "lx/core/readers/capture_info.h"
#include "src/win/decode/file_byte_source.h"

namespace lx::win {
namespace {

// Records are handed over this many at a time, or when nothing more is asked: the window settles
// its order or its narrowed list once a batch, not once a file.
constexpr std::size_t batch_size = 256;

}  // namespace

std::uint64_t read_capture_time(const std::wstring& path) {
    FileByteSource file(path);
    if (!file.is_open() || file.size() == 0) return 0;
    // The TIFF reader makes many small reads; each run of them becomes one file read. A JPEG's
    // header walk buffers its own blocks and stops at the picture's data.
    lx::core::BufferedByteSource buffered(file, 1024);
    lx::core::CaptureInfo info;
    std::int32_t status = 0;
    try {
        if (!lx::core::read_capture_info(buffered, info, status)) return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return lx::core::capture_time_value(info.taken);
}

void fill_capture_time(const std::wstring& path, lx::core::ListedFile& record) {
    record.taken = read_capture_time(path);
    record.taken_read = true;
}

FolderHeaderReader::~FolderHeaderReader() { stop(); }

void FolderHeaderReader::read(const std::wstring& folder, const std::vector<lx::core::ListedFile>& files, HWND window,
                             UINT message) {
    {
        std::lock_guard lock(mutex_);
        window_ = window;
        message_ = message;
        if (folder != folder_) {
            folder_ = folder;
            queue_.clear();
            asked_.clear();
            done_.clear();
        }
        for (const lx::core::ListedFile& file : files) {
            if (asked_.insert({file.name, file.stamp}).second) queue_.push_back({file.name, file.stamp});
        }
        if (queue_.empty()) return;
    }
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            return;  // no thread: the files stay unread (the order by modified time, no narrowing by their marks)
        }
    }
    wake_.notify_one();
}

std::vector<lx::core::ListedFile> FolderHeaderReader::take(std::wstring& folder) {
    std::lock_guard lock(mutex_);
    posted_ = false;
    folder = folder_;
    return std::exchange(done_, {});
}

void FolderHeaderReader::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        window_ = nullptr;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    std::lock_guard lock(mutex_);
    stopping_ = false;
    queue_.clear();
    done_.clear();
    asked_.clear();
    folder_.clear();
}

void FolderHeaderReader::run() noexcept {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        lx::core::ListedFile file = std::move(queue_.front());
        queue_.pop_front();
        const std::wstring folder = folder_;
        lock.unlock();
        // The file is read with no lock held: the window can ask and take meanwhile.
        try {
            fill_(lx::core::join_path(folder, file.name), file);
        } catch (const std::exception&) {
            // Out of memory on a damaged header: the file counts as read with nothing found.
            file.taken_read = file.mark_read = true;
        }
        HWND post_to = nullptr;
        UINT message = 0;
        lock.lock();
        if (stopping_) return;
        // Read for a folder the window has left: dropped.
        if (folder != folder_) continue;
        try {
            done_.push_back(std::move(file));
        } catch (const std::bad_alloc&) {
            continue;
        }
        if ((done_.size() >= batch_size || queue_.empty()) && !posted_ && window_ != nullptr) {
            posted_ = true;
            post_to = window_;
            message = message_;
        }
        if (post_to != nullptr) {
            lock.unlock();
            PostMessageW(post_to, message, 0, 0);
            lock.lock();
        }
    }
}

}  // namespace lx::win
