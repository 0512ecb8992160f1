#pragma once
// The thread that reads and writes pictures' marks (file_mark.h), so that the window never waits
// for a file: the mark of each picture that comes on screen is read here, and a mark the user gives
// is written here while the window goes on flipping. Jobs run one at a time in the order given;
// after each the thread posts `message` to the window, which takes the outcomes with `take`.
// Before a write, `let_go` is called with the path, so that the cache's own decodes of the file
// end first (a codec holding the file open would make the swap fail).

#include <windows.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "src/win/files/file_mark.h"

namespace lx::win {

struct MarkOutcome {
    std::wstring path;
    bool write = false;                              // a write's outcome; else a read's
    std::int32_t orientation = 0;                    // a saved turn's orientation; 0: a mark
    lx::core::PictureMark mark;                      // read: what the file carries (0 when none); write: the mark asked
    MarkWritten written;                             // a write's outcome
    std::uint64_t batch = 0;                         // a mark write's command (write's `batch`)
};

class MarkWorker {
public:
    MarkWorker() = default;
    ~MarkWorker();
    MarkWorker(const MarkWorker&) = delete;
    MarkWorker& operator=(const MarkWorker&) = delete;

    // Where outcomes are told, and what a write first asks of the cache. Before any job.
    void connect(HWND window, UINT message, std::function<void(const std::wstring&)> let_go);
    void read(const std::wstring& path);
    // `batch` names the user's command, which may write several files (a pair's JPEG and RAW).
    void write(const std::wstring& path, lx::core::PictureMark mark, std::uint64_t batch = 0);
    // The turn on screen written as the file's orientation (1..8).
    void save_turn(const std::wstring& path, std::int32_t orientation);
    std::vector<MarkOutcome> take();
    // Writes asked for and not yet taken back.
    bool writing() const;

private:
    struct Job {
        std::wstring path;
        bool write = false;
        lx::core::PictureMark mark;
        std::int32_t orientation = 0;
        std::uint64_t batch = 0;
    };
    void add(Job job);
    void run();

    HWND window_ = nullptr;
    UINT message_ = 0;
    std::function<void(const std::wstring&)> let_go_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<MarkOutcome> done_;
    int writes_pending_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace lx::win
