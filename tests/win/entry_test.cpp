// vesk.exe as a whole program: run modes, redirected reports and the unknown-option box.

#include <gtest/gtest.h>

#include "lx/core/utf8.h"
#include "src/app/key_help.h"
#include "src/app/usage_text.h"
#include "tests/win/run_program.h"
#include "tests/win/wic_test_support.h"

namespace lx::test {
namespace {

constexpr DWORD time_limit_ms = 30000;

ProgramRun run_vesk(const std::vector<std::wstring>& args, const WhileRunning& while_running = {}) {
    return run_program(vesk_exe_path(), args, time_limit_ms, while_running);
}

TEST(Entry, RedirectedReportsAreExactlyTheirTexts) {
    const std::string usage = lx::core::to_utf8(lx::app::usage_text(L""));
    const std::string controls = lx::core::to_utf8(lx::app::controls_text());
    struct Case { std::vector<std::wstring> args; const std::string& expected; } cases[] = {
        {{L"--help"}, usage},
        {{L"--keys"}, controls},
        {{L"--keys", L"--help"}, usage},  // help is tested first
        {{L"--no-settings", L"--keys", L"picture.jpg"}, controls},
    };
    for (const auto& c : cases) {
        const ProgramRun run = run_vesk(c.args);
        ASSERT_TRUE(run.started);
        EXPECT_FALSE(run.timed_out);
        EXPECT_EQ(run.exit_code, 0u);
        EXPECT_EQ(run.output, c.expected) << lx::core::to_utf8(c.args[0]);
    }
}

TEST(Entry, DepsReportsItsOwnFileWithinTheGoals) {
    const ProgramRun run = run_vesk({L"--deps"});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exit_code, 0u);
    const std::string& r = run.output;
    EXPECT_EQ(r.rfind("실행 파일 조사\n", 0), 0u) << r;
    EXPECT_NE(r.find("  빌드: Release\n"), std::string::npos) << r;
    EXPECT_NE(r.find("MB — 목표 20 MB 통과\n"), std::string::npos) << r;
    EXPECT_NE(r.find("  구조: x64 · 창 프로그램\n"), std::string::npos) << r;
    for (const char* dll : {"kernel32.dll", "user32.dll", "ole32.dll", "shell32.dll"}) {
        EXPECT_NE(r.find(std::string("    ") + dll), std::string::npos) << dll;
    }
    // Direct2D and DirectWrite load on first use, so a report mode never maps them.
    for (const std::string dll : {"d2d1.dll", "dwrite.dll"}) {
        EXPECT_NE(r.find("    " + dll + "   (지연 적재 — 처음 쓸 때 올린다)\n"), std::string::npos) << r;
        EXPECT_EQ(r.find("    " + dll + "\n"), std::string::npos) << r;
    }
    EXPECT_EQ(r.find("시스템 밖"), std::string::npos) << r;
    EXPECT_NE(r.find("  런타임 의존성 없음 — 제품 목표 9장 통과\n"), std::string::npos) << r;
}

TEST(Entry, SystemAndCodecReports) {
    const ProgramRun system = run_vesk({L"--system-info"});
    ASSERT_TRUE(system.started);
    EXPECT_EQ(system.exit_code, 0u);
    EXPECT_EQ(system.output.rfind("시스템 정보\n  Windows: ", 0), 0u) << system.output;
    EXPECT_NE(system.output.find("\n  DPI 인식: "), std::string::npos) << system.output;

    const std::wstring photo = lx::win::testing::fixture_path(L"wide.jpg");  // a drive path: "/..." would read as an option
    const ProgramRun codecs = run_vesk({L"--codec-info", photo});
    ASSERT_TRUE(codecs.started);
    EXPECT_EQ(codecs.exit_code, 0u);
    EXPECT_NE(codecs.output.find("JPEG"), std::string::npos) << codecs.output;
    EXPECT_NE(codecs.output.find("결과: 열렸다 (1200×800)"), std::string::npos) << codecs.output;
}

TEST(Entry, UnknownOptionShowsTheWarningBoxAndTheRunGoesOn) {
    std::wstring box_text;
    const ProgramRun run = run_vesk({L"--bogus", L"--keys"}, [&](DWORD pid) {
        const HWND box = find_message_box(pid);
        if (box == nullptr || !IsWindowVisible(box)) return true;
        box_text = message_box_text(box);
        if (box_text.empty()) return true;  // still being filled in
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return false;
    });
    ASSERT_TRUE(run.started);
    EXPECT_FALSE(run.timed_out) << "the box was never found or never closed";
    EXPECT_EQ(run.exit_code, 0u);
    const std::wstring expected = lx::app::usage_text(L"--bogus");
    EXPECT_EQ(box_text.rfind(L"알 수 없는 옵션: --bogus\n\n", 0), 0u);
    // The box's static control may render line ends as "\r\n"; compare the text without them.
    std::wstring shown;
    for (wchar_t c : box_text) if (c != L'\r') shown += c;
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(run.output, lx::core::to_utf8(lx::app::controls_text())) << "the report mode still ran";
}

}  // namespace
}  // namespace lx::test
