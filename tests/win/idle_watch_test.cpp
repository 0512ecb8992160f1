#include "src/win/measure/idle_watch.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace lx::win {
namespace {

using Counts = std::vector<std::pair<std::uint32_t, std::int64_t>>;

TEST(PumpMessagesFor, CountsMessagesAndTimersAndStopsAtAQuitWithoutPostingItAgain) {
    MSG stale;
    while (PeekMessageW(&stale, nullptr, 0, 0, PM_REMOVE)) {
    }
    const DWORD thread = GetCurrentThreadId();
    PostThreadMessageW(thread, WM_TIMER, 9, 0);
    PostThreadMessageW(thread, WM_APP + 1, 0, 0);
    PostThreadMessageW(thread, WM_TIMER, 9, 0);
    PostQuitMessage(3);  // taken only once the queue is otherwise empty
    PostThreadMessageW(thread, WM_APP + 2, 0, 0);

    lx::core::IdleRecord record;
    record.wakeups = 99;  // cleared by the pump
    EXPECT_TRUE(pump_messages_for(30, &record));
    EXPECT_TRUE(record.active);
    EXPECT_EQ(record.wakeups, 1);
    EXPECT_EQ(record.messages, 5);
    EXPECT_EQ(record.message_counts, (Counts{{WM_TIMER, 2}, {WM_QUIT, 1}, {WM_APP + 1, 1}, {WM_APP + 2, 1}}));
    EXPECT_EQ(record.timer_counts, (Counts{{9, 2}}));

    MSG next;
    EXPECT_FALSE(PeekMessageW(&next, nullptr, 0, 0, PM_NOREMOVE));  // the quit is not posted again
}

TEST(PumpMessagesFor, ANonPositiveTimeReturnsAtOnceAndAQuietQueueRunsOut) {
    lx::core::IdleRecord record;
    EXPECT_FALSE(pump_messages_for(0, &record));
    EXPECT_TRUE(record.active);
    EXPECT_FALSE(pump_messages_for(0.2, nullptr));
}

// A window that never lets its thread's queue run dry: it invalidates itself in every paint, or its
// timer is due again (every 10 ms) before its handler (30 ms) returns.
enum class Busy { repaints_itself, timer_outruns_its_handler };

LRESULT CALLBACK busy_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        if (GetWindowLongPtrW(window, GWLP_USERDATA) == static_cast<LONG_PTR>(Busy::repaints_itself))
            InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    if (message == WM_TIMER) {
        Sleep(30);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

struct BusyPump {
    Busy busy;
    double seconds;
    bool quit = true;
    lx::core::IdleRecord record;
};

DWORD WINAPI pump_beside_a_busy_window(void* parameter) {
    auto* run = static_cast<BusyPump*>(parameter);
    WNDCLASSW wc{};
    wc.lpfnWndProc = busy_window_proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VeskBusyTestWindow";
    RegisterClassW(&wc);  // a second run finds it registered
    const HWND window = CreateWindowExW(0, wc.lpszClassName, L"busy", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                                        150, nullptr, nullptr, wc.hInstance, nullptr);
    if (window == nullptr) return 1;
    SetWindowLongPtrW(window, GWLP_USERDATA, static_cast<LONG_PTR>(run->busy));
    if (run->busy == Busy::timer_outruns_its_handler) SetTimer(window, 7, 10, nullptr);
    InvalidateRect(window, nullptr, FALSE);
    run->quit = pump_messages_for(run->seconds, &run->record);
    DestroyWindow(window);
    return 0;
}

TEST(PumpMessagesFor, ReturnsWhenItsTimeIsUpWhileAWindowKeepsTheQueueFull) {
    for (const Busy busy : {Busy::repaints_itself, Busy::timer_outruns_its_handler}) {
        BusyPump run{busy, 1.0};
        DWORD thread_id = 0;
        const HANDLE thread = CreateThread(nullptr, 0, pump_beside_a_busy_window, &run, 0, &thread_id);
        ASSERT_NE(thread, nullptr);
        // The way out for a pump that does not return by itself: a quit message, which is taken
        // before any paint or timer. Generous: the pump is due back after one second.
        const bool returned = WaitForSingleObject(thread, 8000) == WAIT_OBJECT_0;
        if (!returned) {
            PostThreadMessageW(thread_id, WM_QUIT, 0, 0);
            WaitForSingleObject(thread, 10000);
        }
        CloseHandle(thread);
        const int which = static_cast<int>(busy);
        EXPECT_TRUE(returned) << which << ": the pump went on past its time";
        EXPECT_FALSE(run.quit) << which;
        // What it saw is counted: the paints, or the timer with its id.
        const auto count_of = [](const Counts& counts, std::uint32_t key) {
            for (const auto& [k, n] : counts) if (k == key) return n;
            return std::int64_t{0};
        };
        if (busy == Busy::repaints_itself) {
            EXPECT_GT(count_of(run.record.message_counts, WM_PAINT), 2) << which;
        } else {
            EXPECT_GT(count_of(run.record.timer_counts, 7), 2) << which;
        }
        EXPECT_GE(run.record.wakeups, 1) << which;
    }
}

TEST(CpuSnapshot, ReadsBothClocks) {
    const lx::core::CpuSnapshot a = cpu_snapshot();
    volatile double sink = 0;
    for (int i = 0; i < 20000000; ++i) sink = sink + i;
    const lx::core::CpuSnapshot b = cpu_snapshot();
    EXPECT_GT(b.wall_s, a.wall_s);
    EXPECT_GT(b.cpu_s, 0);
    EXPECT_GE(b.cpu_s, a.cpu_s);
}

}  // namespace
}  // namespace lx::win
