/*
 * Reads and writes picture marks and saves turns on one background thread, so the caller does not
 * wait for the file. Calls put jobs in a queue under the mutex; the thread takes them from the
 * front one at a time, works with the lock released, stores an outcome and posts a message. The
 * window then collects the outcomes with take, which is also where finished writes stop counting
 * as pending.
 */
#include "src/win/files/mark_worker.h"

#include <new>
#include <utility>

namespace lx::win {

MarkWorker::~MarkWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Reads not begun are dropped; a write asked for is still made, so that a mark given just
        // before closing reaches the file.
        std::erase_if(jobs_, [](const Job& job) { return !job.write; });
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

// The thread uses these three without the lock, so they have to be set before the first job is
// queued.
void MarkWorker::connect(HWND window, UINT message, std::function<void(const std::wstring&)> let_go) {
    window_ = window;
    message_ = message;
    let_go_ = std::move(let_go);
}

void MarkWorker::read(const std::wstring& path) {
    // Only the newest picture's read matters: older ones not begun are dropped.
    std::lock_guard lock(mutex_);
    // A read the thread has already taken from the queue still finishes and delivers its outcome.
    std::erase_if(jobs_, [](const Job& job) { return !job.write; });
    jobs_.push_back({path, false, {}, 0});
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    wake_.notify_all();
}

void MarkWorker::write(const std::wstring& path, lx::core::PictureMark mark, std::uint64_t batch) {
    add({path, true, mark, 0, batch});
}

// A nonzero orientation is what makes the job a turn; with 0 the thread would write the empty mark
// instead.
void MarkWorker::save_turn(const std::wstring& path, std::int32_t orientation) { add({path, true, {}, orientation}); }

void MarkWorker::add(Job job) {
    std::lock_guard lock(mutex_);
    if (job.write) ++writes_pending_;
    jobs_.push_back(std::move(job));
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    wake_.notify_all();
}

std::vector<MarkOutcome> MarkWorker::take() {
    std::lock_guard lock(mutex_);
    // Writes are counted down here and not when the file is done, so writing() stays true until
    // the outcome is collected. With three writes queued and two outcomes taken, one is still
    // pending.
    for (const MarkOutcome& o : done_) writes_pending_ -= o.write ? 1 : 0;
    return std::exchange(done_, {});
}

bool MarkWorker::writing() const {
    std::lock_guard lock(mutex_);
    return writes_pending_ > 0;
}

void MarkWorker::run() {
    for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
                // Stopping alone does not end the loop: the writes left in the queue are worked
                // off first, and the thread returns once it is empty.
                if (jobs_.empty()) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            MarkOutcome outcome;
            outcome.path = job.path;
            outcome.write = job.write;
            outcome.orientation = job.orientation;
            outcome.batch = job.batch;
            try {
                if (job.write) {
                    // Called on this thread, before the file is written and with the mutex free.
                    if (let_go_) let_go_(job.path);
                    outcome.mark = job.mark;
                    outcome.written = job.orientation != 0 ? write_file_turn(job.path, job.orientation)
                                                           : write_file_mark(job.path, job.mark);
                } else {
                    // A file that yields no mark is reported with a default one.
                    outcome.mark = read_file_mark(job.path).value_or(lx::core::PictureMark{});
                }
            } catch (const std::bad_alloc&) {
                // A file too large for the memory left: nothing was written.
                outcome.written = MarkWritten{};
                outcome.written.code = E_OUTOFMEMORY;
            }
            bool stopping;
            {
                std::lock_guard lock(mutex_);
                done_.push_back(std::move(outcome));
                stopping = stopping_;
            }
            // Posted once per job, after the lock is released. One take may collect several
            // outcomes, so a later message can find none left.
            if (!stopping && window_ != nullptr) PostMessageW(window_, message_, 0, 0);
    }
}

}  // namespace lx::win
