// Install, uninstall and the former name's clean-up in a Wine prefix of their own: the files, the
// shortcuts (read back through the shell link object), the registry, and the state left behind.

#include <gtest/gtest.h>

#include <objbase.h>
#include <shlobj.h>

#include "lx/core/install/install_layout.h"
#include "lx/core/install/registry_plan.h"
#include "lx/core/text/utf8.h"
#include "src/win/install/install_files.h"
#include "src/win/install/shell_links.h"
#include "src/win/install/system_paths.h"
#include "tests/install/install_support.h"
#include "tests/win/temp_files.h"

namespace lx::test {
namespace {

using lx::core::to_utf8;

const std::wstring kUninstallKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vesk";

class Install : public ::testing::Test {
protected:
    void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    void TearDown() override { CoUninitialize(); }

    static bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    static std::uint64_t file_size(const std::wstring& path) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
        return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
};

TEST_F(Install, FromOutsidePlacesTheFileMakesBothShortcutsAndRegistersTheInstalledCopy) {
    const std::wstring dir = install_dir();
    const std::wstring installed = lx::core::installed_exe_path(dir);
    const ProgramRun run = run_vesk_at(vesk_exe_path(), {L"--install"});
    ASSERT_TRUE(run.started);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_code, 0u);
    EXPECT_EQ(run.output.rfind("=== 설치 ===\n자리: " + to_utf8(dir) +
                                   "\n실행 파일: 두었다\n바로 가기: 2 개 (시작 메뉴, 보내기)\n등록: 값 92 개, 확장자 25 개\n\n",
                               0),
              0u)
        << run.output;
    // The Settings page cannot open under Wine, so the report names the way there.
    EXPECT_TRUE(contains(run.output, "설정 → [앱] → [기본 앱] 에서 뵹 Vesk 을 고르면 된다.\n")) << run.output;
    EXPECT_FALSE(contains(run.output, "옛 이름")) << run.output;

    ASSERT_TRUE(file_exists(installed));
    EXPECT_EQ(file_size(installed), file_size(vesk_exe_path()));
    const std::vector<std::wstring> links = lx::win::shortcut_paths(lx::core::kShortcutFileName);
    ASSERT_EQ(links.size(), 2u);
    for (const std::wstring& link : links) {
        const ShortcutFacts facts = read_shortcut(link);
        ASSERT_TRUE(facts.loaded) << to_utf8(link);
        EXPECT_TRUE(lx::core::same_path(facts.target, installed)) << to_utf8(facts.target);
        EXPECT_TRUE(lx::core::same_path(facts.working_folder, dir)) << to_utf8(facts.working_folder);
        EXPECT_EQ(facts.description, std::wstring(lx::core::kDescription));
    }
    EXPECT_EQ(read_user_value(kUninstallKey, L"UninstallString").text, L"\"" + installed + L"\" --uninstall");
    EXPECT_EQ(read_user_value(kUninstallKey, L"InstallLocation").text, dir);

    // From the installed copy: nothing is copied over it (the byte added to it stays), and the
    // shortcuts and the registration are refreshed.
    const std::uint64_t marked_size = file_size(installed) + 1;
    const HANDLE f = CreateFileW(installed.c_str(), FILE_APPEND_DATA, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(f, "\0", 1, &written, nullptr);
    CloseHandle(f);
    ASSERT_TRUE(DeleteFileW(links[1].c_str()));
    const ProgramRun again = run_vesk_at(installed, {L"--install"});
    ASSERT_TRUE(again.started);
    EXPECT_EQ(again.exit_code, 0u);
    EXPECT_TRUE(contains(again.output, "\n실행 파일: 이미 그 자리에서 돌고 있다\n바로 가기: 2 개 (시작 메뉴, 보내기)\n"
                                       "등록: 값 92 개, 확장자 25 개\n"))
        << again.output;
    EXPECT_EQ(file_size(installed), marked_size);
    EXPECT_TRUE(file_exists(links[1]));

    // A running path that did not fit its buffer (empty) is a failed copy, never a placed file.
    lx::core::MadeFolders made;
    EXPECT_FALSE(lx::win::place_executable(L"", dir, installed, made));
    EXPECT_EQ(file_size(installed), marked_size);
}

TEST_F(Install, UninstallFromOutsideLeavesTheProfileAndRegistryAsBeforeAndKeepsAUsersFile) {
    const std::vector<std::wstring> registry_before = export_user_software();
    const std::vector<std::wstring> tree_before = app_data_tree();
    ASSERT_FALSE(registry_before.empty());
    const std::wstring dir = install_dir();

    ASSERT_EQ(run_vesk_at(vesk_exe_path(), {L"--install"}).exit_code, 0u);
    ASSERT_TRUE(write_file(dir + L"\\vesk.ini", std::string_view("[window]\n")));  // as the viewer would leave it
    const ProgramRun run = run_vesk_at(vesk_exe_path(), {L"--uninstall"});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exit_code, 0u);
    EXPECT_EQ(run.output.rfind("=== 제거 ===\n등록: 되짚은 자리 30 개\n바로 가기: 2 개 지웠다\n파일: 2 개 지웠다\n\n", 0), 0u)
        << run.output;
    EXPECT_FALSE(folder_exists(dir));
    const std::vector<std::wstring> registry_after = export_user_software();
    EXPECT_EQ(registry_before, registry_after) << line_differences(registry_before, registry_after);
    const std::vector<std::wstring> tree_after = app_data_tree();
    EXPECT_EQ(tree_before, tree_after) << line_differences(tree_before, tree_after);

    // A file the user put in the folder keeps the folder, and the report says so; a shortcut that
    // cannot be deleted is counted as a failure.
    ASSERT_EQ(run_vesk_at(vesk_exe_path(), {L"--install"}).exit_code, 0u);
    ASSERT_TRUE(write_file(dir + L"\\메모.txt", std::string_view("mine")));
    const std::wstring send_to_link = lx::win::shortcut_paths(lx::core::kShortcutFileName).back();
    ASSERT_TRUE(SetFileAttributesW(send_to_link.c_str(), FILE_ATTRIBUTE_READONLY));
    const ProgramRun kept = run_vesk_at(vesk_exe_path(), {L"--uninstall"});
    EXPECT_TRUE(contains(kept.output, "\n바로 가기: 1 개 지웠다, 실패 1 개\n파일: 1 개 지웠다\n"
                                      "폴더에 우리가 두지 않은 파일이 있어 폴더는 남겼다: " + to_utf8(dir) + "\n"))
        << kept.output;
    EXPECT_TRUE(file_exists(send_to_link));
    EXPECT_TRUE(file_exists(dir + L"\\메모.txt"));
    EXPECT_FALSE(file_exists(lx::core::installed_exe_path(dir)));
}

TEST_F(Install, UninstallFromTheInstalledCopyDeletesItsFilesOnceItsBoxIsClosedHoweverLate) {
    const std::wstring dir = install_dir();
    const std::wstring installed = lx::core::installed_exe_path(dir);
    ASSERT_EQ(run_vesk_at(vesk_exe_path(), {L"--install"}).exit_code, 0u);
    ASSERT_TRUE(write_file(dir + L"\\vesk.ini", std::string_view("[window]\n")));

    // Started as from the Apps list: no console and no redirected output, so the report is a box.
    std::wstring command = L"\"" + installed + L"\" --uninstall";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(installed.c_str(), command.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                               nullptr, &startup, &process));
    HWND box = nullptr;
    for (int i = 0; i < 1500 && box == nullptr; ++i) {  // at most 30 s
        if (WaitForSingleObject(process.hProcess, 20) == WAIT_OBJECT_0) break;
        box = find_message_box(process.dwProcessId);
        if (box != nullptr && message_box_text(box).empty()) box = nullptr;  // still being filled in
    }
    ASSERT_NE(box, nullptr) << "no report box";
    EXPECT_NE(message_box_text(box).find(L"파일: 이 창을 닫으면 곧 지워진다 (" + dir + L")"), std::wstring::npos)
        << to_utf8(message_box_text(box));

    // While the box is open the process lives and its executable stays, for longer than the helper
    // waits for it to go (61 rounds of about a second; about 95 s under Wine on a busy machine); the
    // settings file went at once.
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 120000), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_TRUE(file_exists(installed));
    EXPECT_FALSE(file_exists(dir + L"\\vesk.ini"));

    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 30000), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const ULONGLONG closed = GetTickCount64();
    while (folder_exists(dir) && GetTickCount64() - closed < 30000) Sleep(100);
    EXPECT_FALSE(folder_exists(dir)) << "still there 30 s after the process exited";
    std::printf("folder gone %.1f s after the process exited\n", static_cast<double>(GetTickCount64() - closed) / 1000.0);
}

TEST_F(Install, AnInstallFolderTheCommandProcessorWouldReadIsLeftForRemovalByHand) {
    // The user's local application data moved to a folder whose name holds "&".
    const std::wstring local = lx::win::known_folder(FOLDERID_Profile) + L"\\Tom & Jerry";
    ASSERT_TRUE(CreateDirectoryW(local.c_str(), nullptr));
    ASSERT_TRUE(set_user_value(L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
                               L"Local AppData", local));
    const std::wstring dir = install_dir();
    ASSERT_EQ(dir, local + L"\\Programs\\vesk");
    const std::wstring installed = lx::core::installed_exe_path(dir);
    ASSERT_EQ(run_vesk_at(vesk_exe_path(), {L"--install"}).exit_code, 0u);
    ASSERT_TRUE(write_file(dir + L"\\vesk.ini", std::string_view("[window]\n")));

    // No command line is built for that folder: the running copy deletes what it can itself.
    const ProgramRun run = run_vesk_at(installed, {L"--uninstall"});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exit_code, 0u);
    EXPECT_TRUE(contains(run.output, "파일: 1 개 지웠다, 실패 1 개\n돌고 있는 이 실행 파일은 스스로 지울 수 없다. "
                                     "이 창을 닫은 뒤 폴더를 손으로 지운다: " + to_utf8(dir) + "\n"))
        << run.output;
    EXPECT_FALSE(file_exists(dir + L"\\vesk.ini"));
    Sleep(3000);  // no helper was started, so nothing goes later either
    EXPECT_TRUE(file_exists(installed));
}

TEST_F(Install, InstallSweepsAFormerNameInstallationOnce) {
    // A former installation as it would be left: keys, open-with values, shortcuts and its folder.
    ASSERT_TRUE(set_user_value(L"Software\\Classes\\Tarnel.Image.1\\shell\\open\\command", L"", L"\"C:\\t\\tarnel.exe\" \"%1\""));
    ASSERT_TRUE(set_user_value(L"Software\\Classes\\Applications\\tarnel.exe\\shell\\open\\command", L"", L"x"));
    ASSERT_TRUE(set_user_value(L"Software\\Classes\\.jpg\\OpenWithProgids", L"Tarnel.Image.1", L""));
    ASSERT_TRUE(set_user_value(L"Software\\Classes\\.png\\OpenWithProgids", L"Tarnel.Image.1", L""));
    ASSERT_TRUE(set_user_value(L"Software\\Classes\\.png\\OpenWithProgids", L"Other.Viewer", L""));  // not ours
    ASSERT_TRUE(set_user_value(L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnel", L"DisplayName", L"Tarnel"));
    ASSERT_TRUE(set_user_value(L"Software\\Tarnel\\Capabilities", L"ApplicationName", L"Tarnel"));
    ASSERT_TRUE(set_user_value(L"Software\\RegisteredApplications", L"Tarnel", L"Software\\Tarnel\\Capabilities"));
    const std::vector<std::wstring> former_links = lx::win::shortcut_paths(lx::core::kFormerShortcutFileName);
    ASSERT_EQ(former_links.size(), 2u);
    for (const std::wstring& link : former_links) ASSERT_TRUE(write_file(link, std::string_view("link")));
    const std::wstring former_dir =
        lx::core::install_folder(lx::win::known_folder(FOLDERID_LocalAppData), lx::core::kFormerInstallFolderName);
    ASSERT_EQ(SHCreateDirectoryExW(nullptr, former_dir.c_str(), nullptr), ERROR_SUCCESS);
    ASSERT_TRUE(write_file(former_dir + L"\\tarnel.exe", std::string_view("MZ")));
    ASSERT_TRUE(write_file(former_dir + L"\\tarnel.ini", std::string_view("[window]\n")));

    // 7 registry traces, 2 shortcuts, 2 files.
    const ProgramRun run = run_vesk_at(vesk_exe_path(), {L"--install"});
    ASSERT_TRUE(run.started);
    EXPECT_TRUE(contains(run.output, "등록: 값 92 개, 확장자 25 개\n옛 이름(Tarnel)의 흔적: 11 개 치웠다\n\n")) << run.output;
    for (const wchar_t* key : {L"Software\\Classes\\Tarnel.Image.1", L"Software\\Classes\\Applications\\tarnel.exe",
                               L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnel", L"Software\\Tarnel"}) {
        EXPECT_FALSE(user_key_exists(key)) << to_utf8(key);
    }
    EXPECT_FALSE(read_user_value(L"Software\\Classes\\.jpg\\OpenWithProgids", L"Tarnel.Image.1").found);
    EXPECT_FALSE(read_user_value(L"Software\\RegisteredApplications", L"Tarnel").found);
    EXPECT_TRUE(read_user_value(L"Software\\Classes\\.png\\OpenWithProgids", L"Other.Viewer").found);
    for (const std::wstring& link : former_links) EXPECT_FALSE(file_exists(link)) << to_utf8(link);
    EXPECT_FALSE(folder_exists(former_dir));

    const ProgramRun second = run_vesk_at(vesk_exe_path(), {L"--install"});
    EXPECT_FALSE(contains(second.output, "옛 이름")) << second.output;
}

// Where the install meets a folder it did not make, or a link, on either road of the uninstall.
struct FolderCase {
    const char* name;
    bool programs_is_link;       // %LOCALAPPDATA%\Programs moved elsewhere and linked back
    bool install_dir_is_link;    // the install folder itself is a link
    bool from_installed_copy;
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

class UninstallBeside : public Install, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(UninstallBeside, AFolderItDidNotMakeOrALinkStays) {
    const FolderCase c = GetParam();
    const std::wstring programs = lx::win::known_folder(FOLDERID_LocalAppData) + L"\\Programs";
    const std::wstring dir = install_dir();
    const std::wstring installed = lx::core::installed_exe_path(dir);
    const std::wstring elsewhere = lx::win::known_folder(FOLDERID_Profile) + L"\\elsewhere";
    ASSERT_TRUE(CreateDirectoryW(elsewhere.c_str(), nullptr));
    ASSERT_FALSE(folder_exists(programs)) << "the prefix already has a Programs folder";
    if (c.programs_is_link) {
        ASSERT_TRUE(make_folder_link(programs, elsewhere));
    } else {
        ASSERT_TRUE(CreateDirectoryW(programs.c_str(), nullptr));  // there before, empty
        if (c.install_dir_is_link) {
            ASSERT_TRUE(make_folder_link(dir, elsewhere));
        }
    }
    // Nothing installed yet: an uninstall touches none of it.
    ASSERT_EQ(run_vesk_at(vesk_exe_path(), {L"--uninstall"}).exit_code, 0u);
    EXPECT_TRUE(folder_exists(programs));

    ASSERT_EQ(run_vesk_at(vesk_exe_path(), {L"--install"}).exit_code, 0u);
    ASSERT_TRUE(file_exists(installed));
    const ProgramRun run = run_vesk_at(c.from_installed_copy ? installed : vesk_exe_path(), {L"--uninstall"});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exit_code, 0u);
    const ULONGLONG ended = GetTickCount64();
    while (file_exists(installed) && GetTickCount64() - ended < 15000) Sleep(100);
    ASSERT_FALSE(file_exists(installed)) << run.output;
    if (c.from_installed_copy) Sleep(2000);  // the helper's folder removal follows the executable's

    if (c.programs_is_link) {
        EXPECT_TRUE(folder_link_intact(programs));
        EXPECT_FALSE(folder_exists(dir));  // made by the install, a plain folder: gone
    } else {
        EXPECT_TRUE(folder_exists(programs));
        EXPECT_EQ(GetFileAttributesW(programs.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
        if (c.install_dir_is_link) {
            EXPECT_TRUE(folder_link_intact(dir));
        } else {
            EXPECT_FALSE(folder_exists(dir));
        }
    }
    EXPECT_TRUE(folder_exists(elsewhere));
}

INSTANTIATE_TEST_SUITE_P(
    Install, UninstallBeside,
    ::testing::Values(FolderCase{"ProgramsLinkFromOutside", true, false, false},
                      FolderCase{"ProgramsLinkFromTheInstalledCopy", true, false, true},
                      FolderCase{"InstallFolderLinkFromOutside", false, true, false},
                      FolderCase{"InstallFolderLinkFromTheInstalledCopy", false, true, true},
                      FolderCase{"ProgramsMadeBeforeFromOutside", false, false, false},
                      FolderCase{"ProgramsMadeBeforeFromTheInstalledCopy", false, false, true}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

TEST_F(Install, UninstallFromTheInstalledCopyLeavesAFolderNamedLikeTheSettingsFile) {
    // A folder under the settings file's name, once plain and once a link to a folder elsewhere: the
    // files in it are not the program's, whatever a delete command would make of that name.
    const std::wstring dir = install_dir();
    const std::wstring installed = lx::core::installed_exe_path(dir);
    const std::wstring settings = dir + L"\\vesk.ini";
    const std::wstring elsewhere = lx::win::known_folder(FOLDERID_Profile) + L"\\elsewhere";
    ASSERT_TRUE(CreateDirectoryW(elsewhere.c_str(), nullptr));
    ASSERT_TRUE(write_file(elsewhere + L"\\메모.txt", std::string_view("mine")));
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "link" : "plain folder");
        ASSERT_EQ(run_vesk_at(vesk_exe_path(), {L"--install"}).exit_code, 0u);
        if (link) {
            ASSERT_TRUE(make_folder_link(settings, elsewhere));
        } else {
            ASSERT_TRUE(CreateDirectoryW(settings.c_str(), nullptr));
            ASSERT_TRUE(write_file(settings + L"\\메모.txt", std::string_view("mine")));
        }
        const ProgramRun run = run_vesk_at(installed, {L"--uninstall"});
        ASSERT_TRUE(run.started);
        EXPECT_TRUE(contains(run.output, "파일: 이 창을 닫으면 곧 지워진다 (" + to_utf8(dir) + ")\n")) << run.output;
        const ULONGLONG ended = GetTickCount64();
        while (file_exists(installed) && GetTickCount64() - ended < 15000) Sleep(100);
        EXPECT_FALSE(file_exists(installed));
        Sleep(2000);  // whatever the helper does after the executable went
        EXPECT_TRUE(file_exists(settings + L"\\메모.txt"));
        EXPECT_TRUE(folder_exists(dir));  // not empty, so it stays
        if (!link) {
            ASSERT_TRUE(DeleteFileW((settings + L"\\메모.txt").c_str()));
            ASSERT_TRUE(RemoveDirectoryW(settings.c_str()));
        }
    }
    EXPECT_TRUE(file_exists(elsewhere + L"\\메모.txt"));
}

}  // namespace
}  // namespace lx::test
