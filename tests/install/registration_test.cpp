// Registration in a Wine prefix of its own: what --register writes, read back value by value, and
// what --unregister leaves, compared with a registry export taken before.

#include <gtest/gtest.h>

#include "lx/core/install/install_layout.h"
#include "lx/core/install/registry_plan.h"
#include "lx/core/text/utf8.h"
#include "src/reports/registration_report.h"
#include "src/win/install/registry_writer.h"
#include "tests/install/install_support.h"

namespace lx::test {
namespace {

using lx::core::RegistryPlan;

const std::wstring kUninstallKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vesk";

// Takes the program through unregister, register twice and unregister again, between two registry
// exports. Those runs are separate processes; the test builds the same plan in its own process to
// know what each value should hold.
TEST(Registration, RegisterWritesThePlanAndUnregisterLeavesTheRegistryAsItWas) {
    const std::vector<std::wstring> before = export_user_software();
    ASSERT_FALSE(before.empty());

    // Nothing registered yet: every undo entry counts as done.
    const ProgramRun fresh = run_vesk_at(vesk_exe_path(), {L"--unregister"});
    ASSERT_TRUE(fresh.started);
    EXPECT_EQ(fresh.exit_code, 0u);
    // The expected text comes from the project's own report function, so this checks the figures
    // rather than the wording.
    EXPECT_EQ(fresh.output, lx::core::to_utf8(lx::reports::unregister_report(30, 0)));

    const std::wstring exe = vesk_exe_path();
    // The second round registers over the first and must give the same report. The single undo
    // further down then has to clear the result of both.
    for (int round = 0; round < 2; ++round) {
        const ProgramRun run = run_vesk_at(exe, {L"--register"});
        ASSERT_TRUE(run.started);
        EXPECT_FALSE(run.timed_out);
        EXPECT_EQ(run.exit_code, 0u);
        // rfind with position 0 is a prefix test: the report must start with these lines, and what
        // follows them is left open.
        EXPECT_EQ(run.output.rfind("=== 등록 ===\n실행 파일: " + lx::core::to_utf8(exe) + "\n쓴 값: 92 개\n연결한 확장자: 25 개\n", 0), 0u)
            << run.output;
    }

    // Every planned value is there as a string, with exactly the planned data.
    const RegistryPlan plan = lx::core::build_registry_plan(lx::core::RegistryScope::per_user, exe);
    // The plan is built from the same path that ran --register, since that path is part of the
    // data in values such as DisplayIcon and UninstallString.
    for (const lx::core::RegistryWrite& w : plan.writes) {
        const RegistryValue v = read_user_value(w.key_path, w.value_name);
        EXPECT_TRUE(v.found) << lx::core::to_utf8(w.key_path + L" " + w.value_name);
        // The type needs its own check because read_user_value copies data of any type into text.
        EXPECT_EQ(v.type, static_cast<DWORD>(REG_SZ)) << lx::core::to_utf8(w.key_path + L" " + w.value_name);
        EXPECT_EQ(v.text, w.data) << lx::core::to_utf8(w.key_path + L" " + w.value_name);
    }
    // The forms a shell reads: the flags as the string "1", the icon quoted or bare, the folder bare.
    EXPECT_EQ(read_user_value(kUninstallKey, L"NoModify").text, L"1");
    EXPECT_EQ(read_user_value(kUninstallKey, L"NoRepair").text, L"1");
    EXPECT_EQ(read_user_value(kUninstallKey, L"DisplayIcon").text, exe);
    EXPECT_EQ(read_user_value(L"Software\\Classes\\Vesk.Image.1\\DefaultIcon", L"").text, L"\"" + exe + L"\",0");
    const std::wstring location = read_user_value(kUninstallKey, L"InstallLocation").text;
    EXPECT_FALSE(location.empty());
    EXPECT_NE(location.back(), L'\\');
    EXPECT_EQ(read_user_value(kUninstallKey, L"UninstallString").text, L"\"" + exe + L"\" --uninstall");

    const ProgramRun undo = run_vesk_at(exe, {L"--unregister"});
    EXPECT_EQ(undo.output, lx::core::to_utf8(lx::reports::unregister_report(30, 0)));
    const std::vector<std::wstring> after = export_user_software();
    // Vector equality also covers order and repeated lines; line_differences only supplies the
    // text shown on failure.
    EXPECT_EQ(before, after) << line_differences(before, after);
}

// Calls the writer directly, because the program's own plan obeys both rules. Each plan below is a
// good one with a single bad entry added last, so a writer that checked entry by entry would
// already have written the others.
TEST(Registration, APlanBreakingARuleWritesNothing) {
    const std::vector<std::wstring> before = export_user_software();
    ASSERT_FALSE(before.empty());
    const std::wstring exe = L"C:\\Programs\\vesk\\vesk.exe";

    RegistryPlan outside = lx::core::build_registry_plan(lx::core::RegistryScope::per_user, exe);
    outside.writes.push_back({L"HKLM\\Software\\Vesk", L"x", L"y"});
    const lx::core::RegisterResult refused = lx::win::write_registry_plan(outside, exe);
    EXPECT_FALSE(refused.in_user_area);
    EXPECT_EQ(refused.values_written, 0);
    EXPECT_EQ(lx::core::to_utf8(lx::reports::register_report(refused)),
              "계획이 사용자 영역 밖을 가리켜 아무것도 쓰지 않았다.\n");

    RegistryPlan uncovered = lx::core::build_registry_plan(lx::core::RegistryScope::per_user, exe);
    // This key lies inside the user area, but no undo entry covers it, so unregistering would
    // leave it behind. The refusal therefore shows in reversible, while in_user_area stays true.
    uncovered.writes.push_back({L"Software\\VeskX", L"x", L"y"});
    const lx::core::RegisterResult irreversible = lx::win::write_registry_plan(uncovered, exe);
    EXPECT_TRUE(irreversible.in_user_area);
    EXPECT_FALSE(irreversible.reversible);
    EXPECT_EQ(irreversible.values_written, 0);
    EXPECT_EQ(lx::core::to_utf8(lx::reports::register_report(irreversible)),
              "계획에 되돌릴 수 없는 자리가 있어 아무것도 쓰지 않았다.\n");

    // The counts above are the writer's own word; the export and the missing key confirm it from
    // the registry itself.
    const std::vector<std::wstring> after = export_user_software();
    EXPECT_EQ(before, after) << line_differences(before, after);
    EXPECT_FALSE(user_key_exists(L"Software\\Classes\\Vesk.Image.1"));
}

}  // namespace
}  // namespace lx::test
