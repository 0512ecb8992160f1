#include "src/win/files/file_deletion.h"

#include <objbase.h>

#include <new>
#include <system_error>

#include "src/win/files/recycle_bin.h"

namespace lx::win {
namespace {

// No exception leaves the thread: a move that throws is a move that failed, and the window is told
// as after any other.
HRESULT recycle_guarded(const std::vector<std::wstring>& paths, HWND window) noexcept {
    try {
        return recycle_files(paths, window);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

}  // namespace

FileDeletion::~FileDeletion() {
    if (worker_.joinable()) worker_.join();
}

bool FileDeletion::start(std::vector<std::wstring> paths, HWND window, UINT message) {
    if (busy()) return false;
    outcome_ = {std::move(paths), S_OK};
    try {
        worker_ = std::thread([this, window, message] {
            // The shell's operation lives in a single-threaded apartment of its own.
            const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
            outcome_.result = recycle_guarded(outcome_.paths, window);
            if (SUCCEEDED(com)) CoUninitialize();
            PostMessageW(window, message, 0, 0);
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

DeletionOutcome FileDeletion::finish() {
    if (worker_.joinable()) worker_.join();
    return outcome_;
}

}  // namespace lx::win
