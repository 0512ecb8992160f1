/*
 * Compares the register, unregister, install and uninstall reports with their complete text. The
 * result structs are filled in by hand, so nothing is written to the registry or the disk. Tests
 * reuse one struct and change a few fields between checks, so the order of the assignments
 * matters: a later expectation still carries what an earlier step set.
 */
#include "src/reports/registration_report.h"

#include <gtest/gtest.h>

#include <string>

#include "lx/core/text/utf8.h"

namespace lx::reports {
namespace {

using lx::core::RegisterResult;

// Lets the expected texts be plain string literals; these must be compiled as UTF-8 for the
// comparisons to hold.
std::string u8(const std::wstring& text) { return lx::core::to_utf8(text); }

// Each uninstall report below ends with this text, whatever happened to the files. The leading
// line break makes the blank line before it.
const std::string kUninstallClosing =
    "\n**없는 것을 지우려 한 것은 실패로 세지 않는다.** 설치하지 않은 PC 에서 눌러도\n"
    "깨끗하게 끝난다.\n"
    "[기본 앱] 에서 이 뷰어를 골라 두었다면 그 선택은 Windows 가 쓴 것이라, 이 뷰어가\n"
    "사라지면 Windows 가 다음에 열 앱을 다시 묻는다.\n";

TEST(RegistrationReport, Register) {
    RegisterResult r;
    r.exe_path = L"C:\\v\\vesk.exe";
    r.values_written = 92;
    // The test never sets the number of extensions, so a change to the 25 shows up as a failure
    // here and in the install report.
    const std::string tail =
        "연결한 확장자: 25 개\n"
        "\n"
        "**기본 프로그램을 바꾸지는 않았다.** 탐색기에서 사진을 오른쪽 눌러\n"
        "[연결 프로그램]에 뵹 Vesk 이 보이면 된 것이다.\n"
        "기본으로 삼으려면 설정 → [앱] → [기본 앱] 에서 뵹 Vesk 을 고른다.\n"
        "Windows 10 부터는 그 선택을 사람이 해야 하며 프로그램이 대신할 수 없다.\n"
        "\n"
        "되돌리려면 --unregister 를 주거나, 설정의 [앱] 목록에서 지운다.\n";
    EXPECT_EQ(u8(register_report(r)), "=== 등록 ===\n실행 파일: C:\\v\\vesk.exe\n쓴 값: 92 개\n" + tail);
    r.values_written = 90;
    // The failure count is printed only when it is not zero.
    r.values_failed = 2;
    EXPECT_EQ(u8(register_report(r)), "=== 등록 ===\n실행 파일: C:\\v\\vesk.exe\n쓴 값: 90 개, 실패 2 개\n" + tail);

    // The refusals, in the order they are tested.
    RegisterResult outside = r;
    outside.in_user_area = false;
    // Both flags are cleared, yet only the user area is named, so that test comes before the one
    // for reversibility.
    outside.reversible = false;
    EXPECT_EQ(u8(register_report(outside)), "계획이 사용자 영역 밖을 가리켜 아무것도 쓰지 않았다.\n");
    RegisterResult irreversible = r;
    irreversible.reversible = false;
    EXPECT_EQ(u8(register_report(irreversible)), "계획에 되돌릴 수 없는 자리가 있어 아무것도 쓰지 않았다.\n");
    // All three refusals now apply, and the missing path wins.
    outside.exe_path.clear();
    EXPECT_EQ(u8(register_report(outside)), "실행 파일의 자리를 알 수 없어 등록하지 않았다.\n");
}

TEST(RegistrationReport, Unregister) {
    const std::string body =
        "\n"
        "**없는 것을 지우려 한 것은 실패로 세지 않는다.** 등록하지 않은 PC 에서\n"
        "눌러도, 반쯤 지워진 상태에서 다시 눌러도 깨끗하게 끝난다.\n"
        "\n"
        "실행 파일과 바로 가기는 파일이라 여기서 지우지 않는다.\n"
        "--uninstall 이 그것까지 맡는다.\n";
    EXPECT_EQ(u8(unregister_report(30, 0)), "=== 되돌리기 ===\n되짚은 자리: 30 개\n" + body);
    EXPECT_EQ(u8(unregister_report(28, 2)), "=== 되돌리기 ===\n되짚은 자리: 28 개, 실패 2 개\n" + body);
}

TEST(RegistrationReport, FormerNameLine) {
    // With nothing cleaned and nothing failed the line is empty, so a report can add it without
    // leaving a gap. A failure alone is enough to print it.
    EXPECT_EQ(u8(former_name_line(0, 0)), "");
    EXPECT_EQ(u8(former_name_line(1, 0)), "옛 이름(Tarnel)의 흔적: 1 개 치웠다\n");
    EXPECT_EQ(u8(former_name_line(0, 2)), "옛 이름(Tarnel)의 흔적: 0 개 치웠다, 실패 2 개\n");
}

TEST(RegistrationReport, Install) {
    // A default result has no install folder, and the report is then a single sentence without a
    // heading.
    InstallResult r;
    EXPECT_EQ(u8(install_report(r)), "설치할 자리(%LOCALAPPDATA%)를 알 수 없어 아무것도 하지 않았다.\n");

    // The folder is known but the program was not placed: the report stops there and mentions
    // neither shortcuts nor registered values.
    r.install_dir = L"C:\\L\\Programs\\vesk";
    EXPECT_EQ(u8(install_report(r)),
              "=== 설치 ===\n자리: C:\\L\\Programs\\vesk\n"
              "실행 파일을 그 자리에 두지 못해 멈췄다. 아무것도 등록하지 않았다.\n"
              "설치된 뷰어가 떠 있으면 닫고 다시 돌린다.\n");

    r.exe_placed = true;
    r.shortcuts_made = 2;
    // `registration.exe_path` stays empty here and the values are still counted, so the install
    // report does not apply the empty-path refusal that register_report has.
    r.registration.values_written = 92;
    r.former_cleaned = 33;
    const std::string closing =
        "\n지우려면 설정의 [앱] 목록에서 뵹 Vesk 을 [제거] 하거나 --uninstall 을 준다.\n"
        "등록·바로 가기·파일을 전부 되짚는다.\n";
    const std::string notice =
        "\n"
        "**두 번 눌러 여는 기본 앱은 아직 바뀌지 않았다.** Windows 는 그 선택을 사용자만\n"
        "할 수 있게 지키고, 프로그램이 대신 쓰면 무효로 되돌린다.\n";
    EXPECT_EQ(u8(install_report(r)),
              "=== 설치 ===\n자리: C:\\L\\Programs\\vesk\n"
              "실행 파일: 두었다\n"
              "바로 가기: 2 개 (시작 메뉴, 보내기)\n"
              "등록: 값 92 개, 확장자 25 개\n"
              "옛 이름(Tarnel)의 흔적: 33 개 치웠다\n" +
                  notice + "설정 → [앱] → [기본 앱] 에서 뵹 Vesk 을 고르면 된다.\n" + closing);

    // `exe_placed` is still true from above; this flag only changes the wording of the program
    // line.
    r.already_in_place = true;
    r.shortcuts_made = 1;
    r.shortcuts_failed = 1;
    r.registration.values_written = 91;
    r.registration.values_failed = 1;
    r.former_cleaned = 0;
    // Replaces the advice on how to reach the settings with a sentence about the window that has
    // just opened.
    r.settings_opened = true;
    EXPECT_EQ(u8(install_report(r)),
              "=== 설치 ===\n자리: C:\\L\\Programs\\vesk\n"
              "실행 파일: 이미 그 자리에서 돌고 있다\n"
              "바로 가기: 1 개, 실패 1 개 (시작 메뉴, 보내기)\n"
              "등록: 값 91 개, 실패 1 개, 확장자 25 개\n" +
                  notice + "방금 열린 설정의 [기본 앱] 에서 뵹 Vesk 을 고르면 된다.\n" + closing);

    // A fresh registration drops the earlier counts. Its refusal replaces only the registration
    // line, and the shortcut line stays as it was.
    r.registration = {};
    r.registration.reversible = false;
    r.settings_opened = false;
    EXPECT_NE(u8(install_report(r)).find("바로 가기: 1 개, 실패 1 개 (시작 메뉴, 보내기)\n"
                                         "등록: 계획이 규칙을 어겨 아무것도 쓰지 않았다\n\n"),
              std::string::npos);
}

TEST(RegistrationReport, Uninstall) {
    UninstallResult r;
    // Without an install folder the report says that no files were deleted, but still gives the
    // registry and shortcut counts.
    r.registry_done = 30;
    EXPECT_EQ(u8(uninstall_report(r)),
              "=== 제거 ===\n등록: 되짚은 자리 30 개\n바로 가기: 0 개 지웠다\n"
              "설치 자리를 알 수 없어 파일은 지우지 않았다.\n" + kUninstallClosing);

    r.install_dir = L"C:\\L\\Programs\\vesk";
    r.shortcuts_deleted = 2;
    // A deferred deletion has no file count yet, so the line promises removal once the window
    // closes.
    r.deletion_deferred = true;
    EXPECT_EQ(u8(uninstall_report(r)),
              "=== 제거 ===\n등록: 되짚은 자리 30 개\n바로 가기: 2 개 지웠다\n"
              "파일: 이 창을 닫으면 곧 지워진다 (C:\\L\\Programs\\vesk)\n" + kUninstallClosing);

    r.deletion_deferred = false;
    r.registry_done = 29;
    r.registry_failed = 1;
    r.shortcuts_deleted = 1;
    r.shortcuts_failed = 1;
    r.former_cleaned = 2;
    r.former_failed = 1;
    r.files_deleted = 2;
    // The folder is named in a line of its own after the count of deleted files.
    r.folder_kept = true;
    EXPECT_EQ(u8(uninstall_report(r)),
              "=== 제거 ===\n등록: 되짚은 자리 29 개, 실패 1 개\n바로 가기: 1 개 지웠다, 실패 1 개\n"
              "옛 이름(Tarnel)의 흔적: 2 개 치웠다, 실패 1 개\n"
              "파일: 2 개 지웠다\n"
              "폴더에 우리가 두지 않은 파일이 있어 폴더는 남겼다: C:\\L\\Programs\\vesk\n" + kUninstallClosing);

    // The running installed copy that could not hand over its deletion says the folder is left to the user.
    UninstallResult by_hand;
    by_hand.install_dir = L"C:\\Tom & Jerry\\Programs\\vesk";
    by_hand.registry_done = 30;
    by_hand.files_deleted = 1;
    by_hand.files_failed = 1;
    by_hand.folder_kept = true;
    // With both flags set, the advice to delete the folder by hand takes the place of the sentence
    // about foreign files.
    by_hand.remove_by_hand = true;
    EXPECT_EQ(u8(uninstall_report(by_hand)),
              "=== 제거 ===\n등록: 되짚은 자리 30 개\n바로 가기: 0 개 지웠다\n"
              "파일: 1 개 지웠다, 실패 1 개\n"
              "돌고 있는 이 실행 파일은 스스로 지울 수 없다. 이 창을 닫은 뒤 폴더를 손으로 지운다: "
              "C:\\Tom & Jerry\\Programs\\vesk\n" + kUninstallClosing);
}

}  // namespace
}  // namespace lx::reports
