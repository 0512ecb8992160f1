/*
 * Runs one job at a time on a worker thread and hands back its outcome: `start` launches it, the
 * posted message announces its end, and `finish` joins before it reads `outcome_`, which needs no
 * lock because of that join.
 */
#include "src/win/files/file_job.h"

#include <objbase.h>

#include <new>
#include <system_error>

namespace lx::win {

FileJob::~FileJob() {
    if (worker_.joinable()) worker_.join();
}

bool FileJob::start(std::function<FileOutcome()> work, HWND window, UINT message) {
    if (busy()) return false;
    outcome_ = {};
    try {
        worker_ = std::thread([this, work = std::move(work), window, message] {
            const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
            // No exception leaves the thread: a job that throws is a job that failed.
            try {
                outcome_ = work();
            } catch (const std::bad_alloc&) {
                outcome_ = {E_OUTOFMEMORY, {}};
            } catch (...) {
                outcome_ = {E_UNEXPECTED, {}};
            }
            // S_FALSE counts as success and needs its CoUninitialize too; a failed initialization
            // must not be balanced.
            if (SUCCEEDED(com)) CoUninitialize();
            PostMessageW(window, message, 0, 0);
        });
    } catch (const std::system_error&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

FileOutcome FileJob::finish() {
    if (worker_.joinable()) worker_.join();
    return outcome_;
}

}  // namespace lx::win
