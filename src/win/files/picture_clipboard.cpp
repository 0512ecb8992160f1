#include "src/win/files/picture_clipboard.h"

#include <objbase.h>
#include <wrl/client.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <system_error>

#include "src/win/decode/imaging_factory.h"

namespace lx::win {

struct PictureClipboard::Job {
    explicit Job(const CopiedPicture& p) : picture(p) {}

    const CopiedPicture picture;
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    std::condition_variable ended_signal;
    bool ended = false;   // guarded by `mutex`, as is `result`
    RenderedDib result;   // its block freed once cancelled
    bool answered = false;  // the window has dealt with the end (window thread only)
    std::thread thread;     // window thread only

    void cancel() {
        cancelled = true;
        const std::lock_guard lock(mutex);
        if (result.block != nullptr) {
            GlobalFree(result.block);
            result.block = nullptr;
        }
    }
    bool has_ended() {
        const std::lock_guard lock(mutex);
        return ended;
    }
};

namespace {

// A movable global block holding `bytes`, as the clipboard takes it; null when it cannot be had.
HGLOBAL global_copy(const void* bytes, std::size_t size) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (block == nullptr) return nullptr;
    void* to = GlobalLock(block);
    if (to == nullptr) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(to, bytes, size);
    GlobalUnlock(block);
    return block;
}

// Hands `block` to the clipboard, which owns it from then on; frees it when refused.
bool put(UINT format, HGLOBAL block) {
    if (block == nullptr) return false;
    if (SetClipboardData(format, block) != nullptr) return true;
    GlobalFree(block);
    return false;
}

bool put_file(const std::wstring& path) {
    const std::vector<std::uint8_t> drop = lx::core::drop_files_bytes(path);
    return put(CF_HDROP, global_copy(drop.data(), drop.size()));
}

bool same_path(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

}  // namespace

PictureClipboard::PictureClipboard(std::uint64_t limit_bytes) : limit_bytes_(limit_bytes) {}

PictureClipboard::~PictureClipboard() {
    for (const auto& job : jobs_) job->cancel();
    for (const auto& job : jobs_) {
        if (job->thread.joinable()) job->thread.join();
    }
}

void PictureClipboard::run(Job& job, std::uint64_t limit_bytes, HWND owner, UINT ended_message) {
    RenderedDib result;
    if (SUCCEEDED(result.code = CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {
        // Nothing leaves the thread: a failure is the job's result.
        try {
            Microsoft::WRL::ComPtr<IWICImagingFactory> factory;
            if (SUCCEEDED(result.code = create_imaging_factory(factory)))
                result = render_clipboard_dib(factory.Get(), job.picture, limit_bytes, job.cancelled);
        } catch (...) {
            result = {};
            result.code = E_UNEXPECTED;
        }
        CoUninitialize();
    }
    {
        const std::lock_guard lock(job.mutex);
        if (job.cancelled && result.block != nullptr) {
            GlobalFree(result.block);
            result.block = nullptr;
            result.outcome = RenderOutcome::cancelled;
        }
        job.result = result;
        job.ended = true;
    }
    job.ended_signal.notify_all();
    PostMessageW(owner, ended_message, 0, 0);
}

bool PictureClipboard::copy_picture(HWND owner, const CopiedPicture& picture, UINT ended_message) {
    const std::vector<std::uint8_t> drop = lx::core::drop_files_bytes(picture.path);
    if (drop.empty() || !OpenClipboard(owner)) return false;
    // Emptying makes this window the owner, the one asked to render; the old promise is released.
    EmptyClipboard();
    released();
    const bool files = put(CF_HDROP, global_copy(drop.data(), drop.size()));
    SetClipboardData(CF_DIB, nullptr);  // rendered on the job's thread, handed over when pasted
    CloseClipboard();

    reap();
    Job* job = nullptr;
    try {
        jobs_.push_back(std::make_unique<Job>(picture));
        job = jobs_.back().get();
        job->thread = std::thread(run, std::ref(*job), limit_bytes_, owner, ended_message);
    } catch (const std::exception&) {
        // No thread, no picture: the promise is withdrawn as for any render that gives none.
        if (job == nullptr) return files;
        job->ended = true;
        PostMessageW(owner, ended_message, 0, 0);
    }
    current_ = job;
    return files;
}

bool PictureClipboard::copy_text(HWND owner, const std::wstring& text) {
    if (text.empty() || !OpenClipboard(owner)) return false;
    EmptyClipboard();
    const bool done = put(CF_UNICODETEXT, global_copy(text.c_str(), (text.size() + 1) * sizeof(wchar_t)));
    CloseClipboard();
    return done;
}

void PictureClipboard::render(UINT format) {
    if (format != CF_DIB || current_ == nullptr) return;
    HGLOBAL block = nullptr;
    {
        std::unique_lock lock(current_->mutex);
        current_->ended_signal.wait_for(lock, std::chrono::milliseconds(clipboard_render_wait_ms),
                                        [&] { return current_->ended; });
        std::swap(block, current_->result.block);
    }
    // A render still under way, or one that gave no picture, leaves the format empty: the paste
    // finds nothing, and a paste after a render still under way asks again.
    put(CF_DIB, block);
}

void PictureClipboard::render_all(HWND owner) {
    if (current_ == nullptr || !OpenClipboard(owner)) return;
    // Another program may have taken the clipboard between the message and the opening.
    if (GetClipboardOwner() == owner) render(CF_DIB);
    CloseClipboard();
}

void PictureClipboard::released() {
    if (current_ == nullptr) return;
    current_->cancel();
    current_ = nullptr;
}

std::optional<CopyRefused> PictureClipboard::render_ended(HWND owner) {
    reap();
    if (current_ == nullptr || current_->answered || !current_->has_ended()) return std::nullopt;
    current_->answered = true;
    RenderedDib result;
    {
        const std::lock_guard lock(current_->mutex);
        result = current_->result;
    }
    if (result.outcome == RenderOutcome::rendered) return std::nullopt;
    const std::wstring path = current_->picture.path;
    withdraw(owner, path);
    if (result.outcome == RenderOutcome::too_large) return CopyRefused{lx::core::CopyRefusal::too_large, result.shown, path};
    if (result.outcome == RenderOutcome::no_memory) return CopyRefused{lx::core::CopyRefusal::no_memory, result.shown, path};
    return std::nullopt;
}

void PictureClipboard::withdraw(HWND owner, const std::wstring& path) {
    if (!OpenClipboard(owner)) return;
    // Only this copy's promise is withdrawn: the clipboard may have changed hands meanwhile.
    if (GetClipboardOwner() == owner) {
        EmptyClipboard();
        released();
        put_file(path);
    }
    CloseClipboard();
}

bool PictureClipboard::let_go_of_file(const std::wstring& path, int wait_ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    bool all_ended = true;
    for (const auto& job : jobs_) {
        if (!same_path(job->picture.path, path)) continue;
        std::unique_lock lock(job->mutex);
        // The thread has let go of the file once its job has ended.
        if (!job->ended_signal.wait_until(lock, until, [&] { return job->ended; })) all_ended = false;
    }
    return all_ended;
}

void PictureClipboard::reap() {
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        Job& job = **it;
        if (!job.has_ended()) {
            ++it;
            continue;
        }
        if (job.thread.joinable()) job.thread.join();
        it = &job == current_ ? it + 1 : jobs_.erase(it);
    }
}

}  // namespace lx::win
