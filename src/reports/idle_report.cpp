/*
 * Turns two CPU snapshots and the idle record kept between them into the text of the idle report.
 * idle_report writes the usage figures, gets the activity section from idle_diagnosis, and chooses
 * the verdict line that goes in front of it. idle_diagnosis names the counted messages through
 * message_name, then passes the same snapshots and record to classify_idle and turns the code it
 * gets back into advice through where_to_look. No state is kept between calls, so the text follows
 * from the arguments.
 */
#include "src/reports/idle_report.h"

#include <algorithm>
#include <cstdio>

#include "lx/core/files/path_helpers.h"
#include "lx/core/measure/sample_set.h"
#include "lx/core/text/utf8.h"

namespace lx::reports {

using lx::core::CpuSnapshot;
using lx::core::fixed;
using lx::core::IdleRecord;

namespace {

struct NamedMessage {
    std::uint32_t number;
    const char* text;
};

// Searched before the number ranges in message_name, so 0x8001 and 0x8002 get their own wording
// here instead of the general "+1" and "+2" form.
constexpr NamedMessage named_messages[] = {
    {0x000F, "WM_PAINT (다시 그려 달라)"},
    {0x0113, "WM_TIMER (타이머가 찼다)"},
    {0x0014, "WM_ERASEBKGND (배경을 지워 달라)"},
    {0x0200, "WM_MOUSEMOVE (마우스가 움직였다)"},
    {0x00A0, "WM_NCMOUSEMOVE (테두리 위에서 움직였다)"},
    {0x0084, "WM_NCHITTEST (커서가 어디에 있는가)"},
    {0x0020, "WM_SETCURSOR (커서 모양을 정해 달라)"},
    {0x0046, "WM_WINDOWPOSCHANGING (자리가 바뀌려 한다)"},
    {0x0047, "WM_WINDOWPOSCHANGED (자리가 바뀌었다)"},
    {0x0005, "WM_SIZE (크기가 바뀌었다)"},
    {0x0003, "WM_MOVE (자리를 옮겼다)"},
    {0x0006, "WM_ACTIVATE (창이 활성/비활성이 되었다)"},
    {0x001C, "WM_ACTIVATEAPP (다른 프로그램으로 옮겨 갔다)"},
    {0x0007, "WM_SETFOCUS (입력 초점을 받았다)"},
    {0x0008, "WM_KILLFOCUS (입력 초점을 잃었다)"},
    {0x007E, "WM_DISPLAYCHANGE (화면 설정이 바뀌었다)"},
    {0x02E0, "WM_DPICHANGED (배율이 바뀌었다)"},
    {0x0010, "WM_CLOSE (닫아 달라)"},
    {0x0012, "WM_QUIT (끝내라)"},
    {0x8001, "우리 메시지 (미리 읽은 장이 도착했다)"},
    {0x8002, "우리 메시지 (폴더를 훑어라)"},
};

// Pads to at least four hex digits, so 0x85 becomes "0x0085". A full 32-bit number needs ten
// characters and the terminator, which the 16-byte buffer holds.
std::string hex4(std::uint32_t number) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%04X", static_cast<unsigned>(number));
    return buffer;
}

// The codes are those of classify_idle. There is no case for 3 because idle_diagnosis leaves the
// paragraph out for that code. The text starts in the middle of a line, after the label, so only
// the lines after a break carry the four-space indent.
const char* where_to_look(std::int32_t code) {
    switch (code) {
        case 0:
            return "**이 값은 유휴가 아니다.** 재는 동안 슬라이드쇼가\n    돌아 스스로 다음 장으로 넘어갔다. 넘길 때마다 "
                   "디코딩이 따르므로 CPU\n    를 쓰는 것이 당연하며, 이 값으로는 가만히 두었을 때를 판정할 수 "
                   "없다.\n    맨 위의 측정 조건 줄에 그 간격이 적혀 있다. 슬라이드쇼 없이 다시 잰다.";
        case 1:
            return "**이 값은 유휴가 아니다.** 재는 동안 애니메이션이\n    돌았다. 프레임마다 그림을 다시 만들어 "
                   "그리므로 CPU 를 쓰는 것이\n    당연하며, 이 값으로는 가만히 두었을 때를 판정할 수 없다. 위의 "
                   "타이머\n    번호에 그 횟수가 있다. **끌 수 있는 것이 아니라 다시 잴 수도 없다.**\n    정지 사진과 "
                   "정지 GIF 의 값이 그 답을 대신한다.";
        case 2:
            return "**자리 잡기를 기다렸으나 끝나지 않았다.** 재기도 전에\n    캐시가 쉬지 않고 읽고 있었다는 "
                   "뜻이다. 계획이 거듭 새로 만들어지거나\n    담은 것이 도로 버려지는지를 본다. 위의 캐시 줄이 그 "
                   "둘을 갈라 준다.";
        case 4:
            return "**선읽기가 멈추지 않았다.** 유휴인데 미리 읽은 장이\n    거듭 도착한다. 한 번이 디코딩 한 "
                   "번이므로 이것이 CPU 를 쓴 것이다.\n    계획이 다시 만들어지거나 담은 것이 도로 버려져 같은 자리를 "
                   "다시 읽는\n    것이 첫 후보다 (src/win/cache/image_cache 의 set_plan·enforce_limit_locked).";
        case 5:
            return "**그리기가 스스로를 다시 부른다.** 그린 뒤에 다시\n    무효화하는 자리를 본다 (src/win/window/app_window "
                   "의 redraw_now).";
        case 6:
            return "**꺼야 할 타이머가 남았다.** 위의 타이머 번호가 우리\n    것이면 lx/core/view/timers 의 판단과 그것을 "
                   "거는 apply_timers 를 본다.\n    우리 것이 아니면 시스템이나 코덱이 건 것이라 우리가 끌 수 없다.";
        case 7:
            return "**메시지가 쏟아지는데 아는 갈래가 아니다.** 위에서\n    가장 많이 온 것이 그 자리다.";
        case 8:
            return "**메시지 고리는 잠들어 있었다.** 그런데 프로세스가\n    CPU 를 썼으므로 다른 스레드다. 선읽기 작업 "
                   "스레드가 첫 후보이며\n    (src/win/cache/image_cache 의 worker_main), 그 고리가 기다리지 않고\n    "
                   "도는지를 본다.";
        case 9:
            return "가르지 못했다. 활동을 재지 않았거나 관찰이 짧다.";
        default:
            return "";
    }
}

}  // namespace

std::string report_heading(std::string_view kind, std::wstring_view path) {
    std::string heading(kind);
    heading += " — ";
    heading += path.empty() ? std::string("빈 창") : lx::core::to_utf8(lx::core::file_name(path));
    return heading;
}

// An exact match in the table wins; the rest is named by range. 0x0100 gives "WM_0x0100", 0x8005
// gives "우리 메시지 +5", and numbers from 0xC000 up are shown in hex as registered messages.
std::string message_name(std::uint32_t number) {
    for (const NamedMessage& m : named_messages) {
        if (m.number == number) return m.text;
    }
    if (number < 0x8000) return "WM_" + hex4(number);
    if (number < 0xC000) return "우리 메시지 +" + std::to_string(number - 0x8000);
    return "등록된 메시지 " + hex4(number) + " (시스템이 이름으로 나눠 준 자리)";
}

std::string idle_diagnosis(const CpuSnapshot& before, const CpuSnapshot& after, const IdleRecord& record) {
    if (!record.active) return "";
    const double observed = lx::core::observed_seconds(before, after);
    std::string text = "  메시지 고리: 깨어남 " + std::to_string(record.wakeups) + " 번, 처리한 메시지 " +
                       std::to_string(record.messages) + " 개";
    // The rate is left out when no time was observed, which also keeps the division away from
    // zero.
    if (observed > 0) text += " (초당 " + fixed(static_cast<double>(record.wakeups) / observed, 1) + " 번)";
    text += "\n";
    for (const auto& [number, count] : record.message_counts) {
        text += "    " + std::to_string(count) + " 번  " + message_name(number) + "\n";
    }
    for (const auto& [id, count] : record.timer_counts) {
        text += "    타이머 " + std::to_string(id) + " 번: " + std::to_string(count) + " 번";
        // Ids 1 to 4 are the program's own timers. A new timer with another id would be reported
        // as foreign unless this range grows with it.
        text += id >= 1 && id <= 4 ? "  ← 우리 타이머다\n" : "  ← 우리 것이 아니다\n";
    }
    // Wakeups beyond the messages handled: 12 wakeups and 9 messages report 3.
    if (record.wakeups - record.messages > 0) {
        text += "    깨어났는데 처리할 것이 없던 횟수 " + std::to_string(record.wakeups - record.messages) + "\n";
    }
    if (const lx::core::CacheDelta& c = record.cache_delta; c.valid) {
        text += "  캐시: 계획 " + std::to_string(c.plan_updates) + " 번 · 읽기 " + std::to_string(c.reads) +
                " 번 · 담기 " + std::to_string(c.stores) + " 번\n";
        text += "    버린 까닭 — 계획 밖 " + std::to_string(c.evicted_outside_plan) + " · 예산 초과 " +
                std::to_string(c.evicted_over_budget) + "\n";
        // The plan is blamed only when it threw out more than the budget did, and more than two.
        // With 5 outside the plan and 1 over budget the first hint appears; with 3 and 3 the tie
        // goes to the cache limit; with 2 and 0 neither is printed.
        if (c.evicted_over_budget < c.evicted_outside_plan && c.evicted_outside_plan > 2) {
            text += "    → **계획이 흔들린다.** 담은 것이 다음 계획에서 빠져 버려지고 다시\n      읽힌다. 계획을 다시 "
                    "만드는 자리를 본다(update_plan 을 부르는 여섯 곳).\n";
        } else if (c.evicted_over_budget >= 3) {
            text += "    → **캐시 상한이 계획을 담지 못한다.** --cache-mb 를 늘리거나 미리 읽는\n      장 수를 "
                    "줄인다(--prefetch).\n";
        }
    }
    const std::int32_t code = lx::core::classify_idle(before, after, record);
    // Code 3 gets no advice line; where_to_look would return an empty string for it and leave the
    // label standing alone.
    if (code != 3) text += std::string("  어디를 볼 것인가: ") + where_to_look(code) + "\n";
    return text;
}

std::string idle_report(const std::string& heading, const CpuSnapshot& before, const CpuSnapshot& after,
                        const IdleRecord& record) {
    const double observed = lx::core::observed_seconds(before, after);
    // A processor time that seems to run backwards is shown as 0 ms. A rise from 1.50 s to 1.62 s
    // gives 120 ms.
    const double cpu_ms = std::max(after.cpu_s - before.cpu_s, 0.0) * 1000.0;
    std::string text = heading + "\n";
    text += "  관찰 " + fixed(observed, 1) + " 초 동안 CPU 시간 " + fixed(cpu_ms, 1) + " ms\n";
    text += "  사용률 " + fixed(lx::core::cpu_usage_percent(before, after), 4) + " % (코어 하나를 100 으로 본 값)\n";
    // This return comes before the diagnosis and the verdict, since neither has a measured period
    // to work on.
    if (record.closed_while_settling) {
        // No period was measured: the window was gone before the watch began counting.
        return text + "  판정: 하지 않음 (자리를 잡는 동안 창이 닫혀 잰 것이 없다)\n";
    }
    if (record.active && record.settle_seconds > 0) {
        text += "  자리 잡기: " + fixed(record.settle_seconds, 1) + " 초 기다린 뒤부터 쟀다";
        text += record.settle_failed ? " — **끝까지 조용해지지 않았다**\n" : "\n";
    }
    // Built before the verdict because each return below puts it last. It is empty for an inactive
    // record, and the verdict then rests on the snapshots alone.
    const std::string diagnosis = idle_diagnosis(before, after, record);
    if (record.active) {
        // These three conditions make the figure something other than idle use, so they must be
        // tested before cpu_verdict can pass or fail it. The first that holds supplies the reason:
        // a slideshow hides a failed settling, and that hides an animation.
        if (record.slideshow_on) {
            return text + "  판정: 하지 않음 (재는 동안 스스로 넘어갔다. 유휴를 잰 값이 아니다)\n" + diagnosis;
        }
        if (record.settle_failed) {
            return text + "  판정: 하지 않음 (자리 잡기를 기다렸으나 끝나지 않았다. 유휴를 잰 값이 아니다)\n" +
                   diagnosis;
        }
        if (record.animated) {
            return text + "  판정: 하지 않음 (재는 동안 애니메이션이 돌았다. 유휴를 잰 값이 아니다)\n" + diagnosis;
        }
    }
    switch (lx::core::cpu_verdict(before, after)) {
        case lx::core::idle_passed:
            text += "  판정: 통과 (상한 " + fixed(lx::core::idle_ceiling_percent, 2) + " % 아래)\n";
            break;
        case lx::core::idle_failed:
            text += "  판정: **미달** (상한 " + fixed(lx::core::idle_ceiling_percent, 2) +
                    " % 를 넘었다. 어딘가 도는 것이 있다)\n";
            break;
        // Whatever is neither passed nor failed ends here, reported as an observation that was too
        // short to judge.
        default:
            text += "  판정: 하지 않음 (관찰이 " + fixed(lx::core::idle_min_seconds, 0) + " 초보다 짧다)\n";
            break;
    }
    return text + diagnosis;
}

}  // namespace lx::reports
