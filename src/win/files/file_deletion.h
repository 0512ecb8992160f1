#pragma once
// The Delete key's move of a picture's files to the Recycle Bin, off the window's thread: the shell may take a while (a
// slow or network volume, its own warning), and the window keeps painting and answering meanwhile.
// One move at a time. The thread posts `message` to the window when it is done; the window then
// takes the outcome with `finish` and changes its list only for the files that left.
//
// Also keeps whether the user is asked first (the "do not ask again" box, remembered between runs).

#include <windows.h>

#include <string>
#include <thread>
#include <vector>

namespace lx::win {

struct DeletionOutcome {
    std::vector<std::wstring> paths;  // the file shown first, then a pair's RAW
    HRESULT result = S_OK;            // recycle_files' answer
};

class FileDeletion {
public:
    explicit FileDeletion(bool ask_first) : ask_first_(ask_first) {}
    ~FileDeletion();
    FileDeletion(const FileDeletion&) = delete;
    FileDeletion& operator=(const FileDeletion&) = delete;

    bool ask_first() const { return ask_first_; }
    void stop_asking() { ask_first_ = false; }

    // A move is under way (started, its outcome not yet taken).
    bool busy() const { return worker_.joinable(); }
    // Starts moving `paths` in one operation; false when a move is already under way or no thread
    // could be started.
    bool start(std::vector<std::wstring> paths, HWND window, UINT message);
    // The finished move's outcome, after its message arrived (waits for the thread's last steps).
    DeletionOutcome finish();

private:
    bool ask_first_;
    std::thread worker_;
    DeletionOutcome outcome_;  // written by the worker before it posts, read after the join
};

}  // namespace lx::win
