/*
 * Words the results of registering, unregistering, installing and uninstalling for the user. It
 * only reads result structures filled in beforehand and changes nothing on the system. Outcomes
 * that stopped the work early return a short text, so the longer text with counts and next steps
 * appears only when there is something to count. Small helpers keep the counting phrases alike
 * across the reports.
 */
#include "src/reports/registration_report.h"

#include <string_view>

namespace lx::reports {
namespace {

using lx::core::kDisplayName;

std::wstring number(std::int32_t n) { return std::to_wstring(n); }

// " 개", then ", 실패 m 개" only when something failed.
std::wstring count_with_failures(std::int32_t done, std::int32_t failed) {
    // 12 done and 0 failed read "12 개"; 10 done and 2 failed read "10 개, 실패 2 개".
    std::wstring text = number(done) + L" 개";
    if (failed > 0) text += L", 실패 " + number(failed) + L" 개";
    return text;
}

// "n 개 지웠다", then ", 실패 m 개" only when something failed.
std::wstring deleted_count(std::int32_t deleted, std::int32_t failed) {
    std::wstring text = number(deleted) + L" 개 지웠다";
    if (failed > 0) text += L", 실패 " + number(failed) + L" 개";
    return text;
}

// This is the size of the extension list, not a count of successful writes; failures show only in
// the value counts beside it.
std::wstring extension_count() {
    return number(static_cast<std::int32_t>(lx::core::registered_extensions().size()));
}

}  // namespace

std::wstring register_report(const lx::core::RegisterResult& r) {
    // The three refusals come before any counts, because in those cases nothing was written. Only
    // the first that applies is reported.
    if (r.exe_path.empty()) return L"실행 파일의 자리를 알 수 없어 등록하지 않았다.\n";
    if (!r.in_user_area) return L"계획이 사용자 영역 밖을 가리켜 아무것도 쓰지 않았다.\n";
    if (!r.reversible) return L"계획에 되돌릴 수 없는 자리가 있어 아무것도 쓰지 않았다.\n";
    const std::wstring name(kDisplayName);
    // Adjacent literals join into one before the additions run, so every + has a std::wstring on
    // one side. Putting a + between two bare literals would not compile.
    return L"=== 등록 ===\n"
           L"실행 파일: " + r.exe_path + L"\n"
           L"쓴 값: " + count_with_failures(r.values_written, r.values_failed) + L"\n"
           L"연결한 확장자: " + extension_count() + L" 개\n"
           L"\n"
           L"**기본 프로그램을 바꾸지는 않았다.** 탐색기에서 사진을 오른쪽 눌러\n"
           L"[연결 프로그램]에 " + name + L" 이 보이면 된 것이다.\n"
           L"기본으로 삼으려면 설정 → [앱] → [기본 앱] 에서 " + name + L" 을 고른다.\n"
           L"Windows 10 부터는 그 선택을 사람이 해야 하며 프로그램이 대신할 수 없다.\n"
           L"\n"
           L"되돌리려면 --unregister 를 주거나, 설정의 [앱] 목록에서 지운다.\n";
}

std::wstring unregister_report(std::int32_t done, std::int32_t failed) {
    return L"=== 되돌리기 ===\n"
           L"되짚은 자리: " + count_with_failures(done, failed) + L"\n"
           L"\n"
           L"**없는 것을 지우려 한 것은 실패로 세지 않는다.** 등록하지 않은 PC 에서\n"
           L"눌러도, 반쯤 지워진 상태에서 다시 눌러도 깨끗하게 끝난다.\n"
           L"\n"
           L"실행 파일과 바로 가기는 파일이라 여기서 지우지 않는다.\n"
           L"--uninstall 이 그것까지 맡는다.\n";
}

std::wstring former_name_line(std::int32_t cleaned, std::int32_t failed) {
    // Nothing cleaned and nothing failed gives an empty string, so the install and uninstall
    // reports can append the line without a check.
    if (cleaned == 0 && failed == 0) return {};
    std::wstring line = L"옛 이름(Tarnel)의 흔적: " + number(cleaned) + L" 개 치웠다";
    if (failed > 0) line += L", 실패 " + number(failed) + L" 개";
    return line + L"\n";
}

std::wstring install_report(const InstallResult& r) {
    // An empty folder means the target location is unknown, and no other field is reported.
    if (r.install_dir.empty()) return L"설치할 자리(%LOCALAPPDATA%)를 알 수 없어 아무것도 하지 않았다.\n";
    const std::wstring name(kDisplayName);
    std::wstring text = L"=== 설치 ===\n자리: " + r.install_dir + L"\n";
    // Without the executable in place the report ends here, saying that nothing was registered, so
    // the shortcut and registration counts are not shown.
    if (!r.exe_placed) {
        return text + L"실행 파일을 그 자리에 두지 못해 멈췄다. 아무것도 등록하지 않았다.\n"
                      L"설치된 뷰어가 떠 있으면 닫고 다시 돌린다.\n";
    }
    text += r.already_in_place ? L"실행 파일: 이미 그 자리에서 돌고 있다\n" : L"실행 파일: 두었다\n";
    text += L"바로 가기: " + count_with_failures(r.shortcuts_made, r.shortcuts_failed) + L" (시작 메뉴, 보내기)\n";
    // Both plan rules must hold before the value counts are shown. A refused plan is stated in one
    // line, and the rest of the install report still follows.
    if (r.registration.in_user_area && r.registration.reversible) {
        text += L"등록: 값 " + count_with_failures(r.registration.values_written, r.registration.values_failed) +
                L", 확장자 " + extension_count() + L" 개\n";
    } else {
        text += L"등록: 계획이 규칙을 어겨 아무것도 쓰지 않았다\n";
    }
    text += former_name_line(r.former_cleaned, r.former_failed);
    text += L"\n"
            L"**두 번 눌러 여는 기본 앱은 아직 바뀌지 않았다.** Windows 는 그 선택을 사용자만\n"
            L"할 수 있게 지키고, 프로그램이 대신 쓰면 무효로 되돌린다.\n";
    // The two wordings differ in whether the user must open the settings page or already has it in
    // front of them.
    text += r.settings_opened ? L"방금 열린 설정의 [기본 앱] 에서 " + name + L" 을 고르면 된다.\n"
                              : L"설정 → [앱] → [기본 앱] 에서 " + name + L" 을 고르면 된다.\n";
    text += L"\n지우려면 설정의 [앱] 목록에서 " + name + L" 을 [제거] 하거나 --uninstall 을 준다.\n"
            L"등록·바로 가기·파일을 전부 되짚는다.\n";
    return text;
}

std::wstring uninstall_report(const UninstallResult& r) {
    std::wstring text = L"=== 제거 ===\n";
    text += L"등록: 되짚은 자리 " + count_with_failures(r.registry_done, r.registry_failed) + L"\n";
    text += L"바로 가기: " + deleted_count(r.shortcuts_deleted, r.shortcuts_failed) + L"\n";
    text += former_name_line(r.former_cleaned, r.former_failed);
    // The order of these cases matters. An unknown folder rules out file deletion, and a deferred
    // deletion has no final counts yet, so the deleted and failed numbers appear only in the last
    // case.
    if (r.install_dir.empty()) {
        text += L"설치 자리를 알 수 없어 파일은 지우지 않았다.\n";
    } else if (r.deletion_deferred) {
        text += L"파일: 이 창을 닫으면 곧 지워진다 (" + r.install_dir + L")\n";
    } else {
        text += L"파일: " + deleted_count(r.files_deleted, r.files_failed) + L"\n";
        // At most one reason for a remaining folder is given, and the one that asks the user to
        // act comes first.
        if (r.remove_by_hand) {
            text += L"돌고 있는 이 실행 파일은 스스로 지울 수 없다. 이 창을 닫은 뒤 폴더를 손으로 지운다: " +
                    r.install_dir + L"\n";
        } else if (r.folder_kept) {
            text += L"폴더에 우리가 두지 않은 파일이 있어 폴더는 남겼다: " + r.install_dir + L"\n";
        }
    }
    // Added in each case, including when the folder was unknown or its deletion deferred.
    text += L"\n**없는 것을 지우려 한 것은 실패로 세지 않는다.** 설치하지 않은 PC 에서 눌러도\n"
            L"깨끗하게 끝난다.\n"
            L"[기본 앱] 에서 이 뷰어를 골라 두었다면 그 선택은 Windows 가 쓴 것이라, 이 뷰어가\n"
            L"사라지면 Windows 가 다음에 열 앱을 다시 묻는다.\n";
    return text;
}

}  // namespace lx::reports
