#pragma once
// One file command of the viewer's own off the window's thread: a move or copy to the target
// folder, or a step undone. The shell may take a while (a slow or network volume, a large copy, its
// own question), and the window keeps painting and answering meanwhile. One job at a time; the
// thread posts `message` to the window when it is done, and the window takes the outcome with
// `finish`. (Delete keeps its own thread, file_deletion.h.)

#include <windows.h>

#include <functional>
#include <string>
#include <vector>
#include <thread>

namespace lx::win {

struct FileOutcome {
    HRESULT result = S_OK;
    std::wstring path;  // where the file the job was about lies now (empty when it did not go)
    // A job on several files (a pair, a sweep undone): where each that went lies now, in the order
    // given; `result` then is the first failure, if any.
    std::vector<std::wstring> done;
};

class FileJob {
public:
    FileJob() = default;
    ~FileJob();
    FileJob(const FileJob&) = delete;
    FileJob& operator=(const FileJob&) = delete;

    // A job is under way (started, its outcome not yet taken).
    bool busy() const { return worker_.joinable(); }
    // Runs `work` in a single-threaded apartment of its own; false when a job is already under way
    // or no thread could be started. An exception out of `work` is its failure.
    bool start(std::function<FileOutcome()> work, HWND window, UINT message);
    // The finished job's outcome, after its message arrived (waits for the thread's last steps).
    FileOutcome finish();

private:
    std::thread worker_;
    FileOutcome outcome_;  // written by the worker before it posts, read after the join
};

}  // namespace lx::win
