// The file commands inside the program: the move to the Recycle Bin and the rename through the
// shell's file operation (a double of the operation, which Wine only stubs), a file held open
// without delete sharing, and the commands of an empty window.

#include <gtest/gtest.h>

#include <windows.h>
#include <shobjidl.h>

#include <memory>
#include <string>
#include <vector>

#include "lx/core/input/key_commands.h"
#include "lx/core/text/key_help.h"
#include "src/win/window/app_window.h"
#include "src/win/files/file_rename.h"
#include "src/win/files/recycle_bin.h"
#include "tests/win/recording_presenter.h"
#include "tests/win/temp_files.h"
#include "tests/win/window_test_support.h"

namespace lx::win {
namespace {

// The shell's file operation as the recycling and renaming roads use it: records what it was asked,
// answers as the test says. Only the methods those roads call do anything.
class FileOperationDouble final : public IFileOperation {
public:
    // The answers are set by the test before the call. The defaults stand for an operation that
    // takes the flags, succeeds and is not aborted.
    HRESULT flags_result = S_OK;
    HRESULT perform_result = S_OK;
    BOOL aborted = FALSE;

    DWORD flags = 0;
    HWND owner = nullptr;
    std::vector<std::wstring> deleted;
    // How many items were queued when PerformOperations was first called. It tells one operation
    // over all files from one operation per file.
    int deleted_before_performed = 0;
    std::wstring renamed;  // the item renamed, and its new name
    std::wstring new_name;
    int performed = 0;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        // COM wants a reference added for each pointer handed out, and a null pointer with
        // E_NOINTERFACE for an interface that is not there.
        if (riid == IID_IUnknown || riid == __uuidof(IFileOperation)) {
            *out = static_cast<IFileOperation*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs_; }  // lives on the test's stack

    HRESULT STDMETHODCALLTYPE SetOperationFlags(DWORD f) override {
        // Refused flags are not recorded, so after a failing call the field still holds 0.
        if (SUCCEEDED(flags_result)) flags = f;
        return flags_result;
    }
    HRESULT STDMETHODCALLTYPE SetOwnerWindow(HWND w) override {
        owner = w;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DeleteItem(IShellItem* item, IFileOperationProgressSink*) override {
        PWSTR name = nullptr;
        // The shell item allocates the path with the COM task allocator. It is copied into the
        // vector first and then freed here, as the caller owns it.
        if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &name))) return E_FAIL;
        deleted.push_back(name);
        CoTaskMemFree(name);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PerformOperations() override {
        // Taken only on the first call, before the counter goes up, so a second call cannot
        // overwrite the number.
        if (performed == 0) deleted_before_performed = static_cast<int>(deleted.size());
        ++performed;
        return perform_result;
    }
    // Success from PerformOperations does not mean the user agreed: a declined question can come
    // back as S_OK with this flag set, so a caller has to ask both.
    HRESULT STDMETHODCALLTYPE GetAnyOperationsAborted(BOOL* any) override {
        *any = aborted;
        return S_OK;
    }

    // E_NOTIMPL rather than S_OK: code that started to use one of these methods would see a
    // failure here, not a success that recorded nothing.
    HRESULT STDMETHODCALLTYPE Advise(IFileOperationProgressSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetProgressMessage(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetProgressDialog(IOperationsProgressDialog*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetProperties(IPropertyChangeArray*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ApplyPropertiesToItem(IShellItem*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ApplyPropertiesToItems(IUnknown*) override { return E_NOTIMPL; }
    // Holds one rename only, a later call overwriting the earlier. The old path is read back from
    // the shell item, while the new name is kept exactly as it was passed.
    HRESULT STDMETHODCALLTYPE RenameItem(IShellItem* item, LPCWSTR name, IFileOperationProgressSink*) override {
        PWSTR path = nullptr;
        if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) return E_FAIL;
        renamed = path;
        CoTaskMemFree(path);
        new_name = name;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE RenameItems(IUnknown*, LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE MoveItem(IShellItem*, IShellItem*, LPCWSTR, IFileOperationProgressSink*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE MoveItems(IUnknown*, IShellItem*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CopyItem(IShellItem*, IShellItem*, LPCWSTR, IFileOperationProgressSink*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CopyItems(IUnknown*, IShellItem*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeleteItems(IUnknown*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NewItem(IShellItem*, DWORD, LPCWSTR, LPCWSTR, IFileOperationProgressSink*) override {
        return E_NOTIMPL;
    }

private:
    // Starts at 1 for the test's own reference. Reaching 0 frees nothing, since Release only
    // counts.
    ULONG refs_ = 1;
};

// Shell items and the file operation need COM on the calling thread. SUCCEEDED also accepts
// S_FALSE, which means COM was already initialized there and still has to be balanced by
// CoUninitialize. The aliases below reuse this fixture under a suite name of their own.
struct ComScope : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override { CoUninitialize(); }
};

using RecycleBin = ComScope;

TEST_F(RecycleBin, TheShellsOperationRecyclesWithUndoAndItsAnswerIsPassedOn) {
    const std::wstring path = lx::test::temp_path(L"vesk recycle double.jpg");
    const std::wstring raw = lx::test::temp_path(L"vesk recycle double.CR2");
    ASSERT_TRUE(lx::test::write_file(path, std::string_view("x")));
    ASSERT_TRUE(lx::test::write_file(raw, std::string_view("r")));
    const HWND owner = GetDesktopWindow();
    // Each row gives the double's two answers and the one result expected from them. Either sign
    // of the user's refusal, S_OK with the aborted flag or the shell's cancel code without it,
    // becomes recycle_cancelled; a real error passes through unchanged.
    struct Case {
        const char* what;
        HRESULT perform;
        BOOL aborted;
        HRESULT want;
    } cases[] = {
        {"done", S_OK, FALSE, S_OK},
        {"declined at the shell's warning", S_OK, TRUE, recycle_cancelled},
        {"cancelled in the shell's progress", COPYENGINE_E_USER_CANCELLED, FALSE, recycle_cancelled},
        {"failed", COPYENGINE_E_SHARING_VIOLATION_SRC, FALSE, COPYENGINE_E_SHARING_VIOLATION_SRC},
    };
    for (const Case& c : cases) {
        // A new double for each case, so that counts and paths start empty. It deletes nothing,
        // which lets the same file on disk serve every row.
        FileOperationDouble operation;
        operation.perform_result = c.perform;
        operation.aborted = c.aborted;
        EXPECT_EQ(recycle_with(operation, {path}, owner), c.want) << c.what;
        // Undo allowed and recycling asked for: never a delete for good, unless the shell's own
        // warning was accepted where the volume has no Recycle Bin; errors come back, not as boxes.
        EXPECT_EQ(operation.flags & (FOF_ALLOWUNDO | FOFX_RECYCLEONDELETE | FOF_WANTNUKEWARNING | FOF_NOERRORUI),
                  static_cast<DWORD>(FOF_ALLOWUNDO | FOFX_RECYCLEONDELETE | FOF_WANTNUKEWARNING | FOF_NOERRORUI))
            << c.what;
        EXPECT_EQ(operation.owner, owner);
        EXPECT_EQ(operation.performed, 1) << c.what;
        ASSERT_EQ(operation.deleted.size(), 1u) << c.what;
        // The path has been through a shell item, so it is compared without regard to case, as
        // Windows treats file names.
        EXPECT_EQ(CompareStringOrdinal(operation.deleted[0].c_str(), -1, path.c_str(), -1, TRUE), CSTR_EQUAL)
            << c.what;
    }

    // A RAW+JPEG pair: both files in one operation, performed once (one undo in the shell).
    FileOperationDouble pair;
    EXPECT_EQ(recycle_with(pair, {path, raw}, owner), S_OK);
    ASSERT_EQ(pair.deleted.size(), 2u);
    EXPECT_EQ(CompareStringOrdinal(pair.deleted[1].c_str(), -1, raw.c_str(), -1, TRUE), CSTR_EQUAL);
    // Both files were queued before the operation ran. Performing after each file would give 1
    // here and 2 for the count below.
    EXPECT_EQ(pair.deleted_before_performed, 2);
    EXPECT_EQ(pair.performed, 1);

    // An operation that is only a stub (as Wine's is) is left before anything was done, so the
    // older shell function can do the move.
    FileOperationDouble stub;
    // The refusal comes at the flags, so this holds only while the flags are set before the first
    // item is queued.
    stub.flags_result = E_NOTIMPL;
    EXPECT_EQ(recycle_with(stub, {path, raw}, owner), E_NOTIMPL);
    EXPECT_TRUE(stub.deleted.empty());
    EXPECT_EQ(stub.performed, 0);
    DeleteFileW(path.c_str());
    DeleteFileW(raw.c_str());
}

TEST_F(RecycleBin, AFileHeldOpenWithoutDeleteSharingStaysAndSaysSo) {
    const std::wstring path = lx::test::temp_path(L"vesk recycle held.jpg");
    ASSERT_TRUE(lx::test::write_file(path, std::string_view("held")));
    // Sharing for reading only: as long as this handle is open, opening the file for deletion
    // fails with a sharing violation.
    const HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // Beside the RAW of its pair, which would be free to go: neither moves.
    const std::wstring raw = lx::test::temp_path(L"vesk recycle held.nef");
    ASSERT_TRUE(lx::test::write_file(raw, std::string_view("raw")));
    // The free RAW file is named first on purpose. Code that moved the files one after another
    // would have taken it before meeting the held one.
    EXPECT_EQ(recycle_files({raw, path}, nullptr), HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION));
    // Closed before the cleanup, because DeleteFileW would fail on the JPEG while this handle is
    // open.
    CloseHandle(held);
    EXPECT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesW(raw.c_str()), INVALID_FILE_ATTRIBUTES);
    DeleteFileW(path.c_str());
    DeleteFileW(raw.c_str());
}

using FileRename = ComScope;

TEST_F(FileRename, TheShellsOperationRenamesWithUndoNeverReplacingAndItsAnswerIsPassedOn) {
    const std::wstring path = lx::test::temp_path(L"vesk rename double.jpg");
    ASSERT_TRUE(lx::test::write_file(path, std::string_view("x")));
    const HWND owner = GetDesktopWindow();
    // A refusal by the user is reported here as the plain Win32 cancel error, not as the recycling
    // road's recycle_cancelled.
    struct Case {
        const char* what;
        HRESULT perform;
        BOOL aborted;
        HRESULT want;
    } cases[] = {
        {"done", S_OK, FALSE, S_OK},
        {"declined in the shell's own question", S_OK, TRUE, HRESULT_FROM_WIN32(ERROR_CANCELLED)},
        {"failed", COPYENGINE_E_SHARING_VIOLATION_SRC, FALSE, COPYENGINE_E_SHARING_VIOLATION_SRC},
    };
    for (const Case& c : cases) {
        FileOperationDouble operation;
        operation.perform_result = c.perform;
        operation.aborted = c.aborted;
        EXPECT_EQ(rename_with(operation, path, L"새 이름.jpg", owner), c.want) << c.what;
        // Undo allowed, errors back to the caller, and never "yes to all": a name taken meanwhile
        // must not be replaced without the user's word.
        EXPECT_EQ(operation.flags & (FOF_ALLOWUNDO | FOF_NOERRORUI), static_cast<DWORD>(FOF_ALLOWUNDO | FOF_NOERRORUI))
            << c.what;
        EXPECT_EQ(operation.flags & FOF_NOCONFIRMATION, 0u) << c.what;
        EXPECT_EQ(operation.owner, owner);
        EXPECT_EQ(operation.performed, 1) << c.what;
        EXPECT_EQ(CompareStringOrdinal(operation.renamed.c_str(), -1, path.c_str(), -1, TRUE), CSTR_EQUAL) << c.what;
        EXPECT_EQ(operation.new_name, L"새 이름.jpg") << c.what;
        // A rename must not be made up of a delete and something else.
        EXPECT_TRUE(operation.deleted.empty()) << c.what;
    }
    FileOperationDouble stub;
    stub.flags_result = E_NOTIMPL;
    EXPECT_EQ(rename_with(stub, path, L"other.jpg", owner), E_NOTIMPL);
    EXPECT_TRUE(stub.renamed.empty());
    EXPECT_EQ(stub.performed, 0);
    DeleteFileW(path.c_str());
}

// Real files, as Wine renames them (its file operation is a stub: the road falls back to
// MoveFileExW, which never replaces either).
TEST_F(FileRename, ATakenNameIsRefusedAndTheFilesStayAsTheyWere) {
    // A folder of its own, so that the names tried below are taken or free only through what this
    // test does.
    const std::wstring folder = lx::test::fresh_folder(L"vesk rename");
    const std::wstring a = folder + L"\\a.jpg";
    const std::wstring b = folder + L"\\b.jpg";
    ASSERT_TRUE(lx::test::write_file(a, std::string_view("picture a")));
    ASSERT_TRUE(lx::test::write_file(b, std::string_view("picture b")));

    EXPECT_EQ(rename_file(a, L"b.jpg", nullptr), rename_name_taken);
    // The name differs from b.jpg in case alone. A case-sensitive check would take it for a free
    // name.
    EXPECT_EQ(rename_file(a, L"B.JPG", nullptr), rename_name_taken) << "another file under another case";
    // The contents are compared, not just the presence of the files: a rename that replaced would
    // leave a b.jpg holding "picture a".
    EXPECT_EQ(lx::test::file_bytes(a), "picture a");
    EXPECT_EQ(lx::test::file_bytes(b), "picture b");

    // This one succeeds, so the path in a no longer exists, which the next rename relies on.
    EXPECT_EQ(rename_file(a, L"여름 바다.jpg", nullptr), S_OK);
    EXPECT_EQ(GetFileAttributesW(a.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(lx::test::file_bytes(folder + L"\\여름 바다.jpg"), "picture a");
    // A file that is gone says so, and nothing else changes.
    EXPECT_EQ(rename_file(a, L"c.jpg", nullptr), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetFileAttributesW((folder + L"\\c.jpg").c_str()), INVALID_FILE_ATTRIBUTES);
    DeleteFileW((folder + L"\\여름 바다.jpg").c_str());
    DeleteFileW(b.c_str());
}

using EmptyWindow = ComScope;

// The viewer's windows (the main one and any box or dialog it opened) on this thread.
int thread_windows() {
    int count = 0;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM n) -> BOOL {
            // Hidden windows are left out, so only what the user could see counts. The callback
            // captures nothing and reaches the counter through the LPARAM.
            if (IsWindowVisible(w)) ++*reinterpret_cast<int*>(n);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

TEST_F(EmptyWindow, SaysHowToOpenAndTheFileCommandsDoNothing) {
    // Declared outside the block, so the record outlives the window and the presenter that writes
    // to it.
    std::vector<lx::test::PaintRecord> paints;
    {
        AppWindow app(lx::test::options_at({40, 40, 600, 400}), std::make_unique<lx::test::RecordingPresenter>(paints));
        ASSERT_TRUE(app.create_window(GetModuleHandleW(nullptr)));
        app.show(SW_SHOWNORMAL);
        // The condition never holds, so messages are dispatched for the whole 300 ms and the first
        // paint has time to arrive.
        lx::test::pump_until([] { return false; }, 300);
        ASSERT_FALSE(paints.empty());
        EXPECT_EQ(paints.back().lines, std::vector<std::wstring>{std::wstring(lx::core::empty_window_hint)});

        // Windows raises this number whenever the clipboard's contents change, so an equal number
        // afterwards shows that neither copy command touched it.
        const DWORD clipboard = GetClipboardSequenceNumber();
        // Counted once the main window is showing, so any increase is a box or dialog that a
        // command opened.
        const int windows = thread_windows();
        for (const std::int32_t command : {lx::core::command_delete, lx::core::command_copy, lx::core::command_copy_path,
                                           lx::core::command_show_in_folder, lx::core::command_rename}) {
            // The command counts as handled even though there is no file to act on.
            EXPECT_TRUE(app.execute(command)) << command;
            // A window opened by a posted message would appear only while messages are dispatched,
            // so the count waits for that.
            lx::test::pump_until([] { return false; }, 200);
            EXPECT_EQ(thread_windows(), windows) << "command " << command << " opened a window";
        }
        EXPECT_EQ(GetClipboardSequenceNumber(), clipboard);
        EXPECT_TRUE(app.file_list().empty());
        app.destroy();
    }
}

TEST_F(EmptyWindow, TheBackgroundTheWheelsJobAndEnlargingAreRememberedAsTheWindowCloses) {
    std::vector<lx::test::PaintRecord> paints;
    WindowOptions options = lx::test::options_at({40, 40, 600, 400});
    // The start is set explicitly because the result depends on it: one step on from light is the
    // checkerboard expected at the end.
    options.background = lx::core::Background::light;
    AppWindow app(options, std::make_unique<lx::test::RecordingPresenter>(paints));
    ASSERT_TRUE(app.create_window(GetModuleHandleW(nullptr)));
    EXPECT_EQ(app.placement_to_remember().background, lx::core::Background::light);
    for (const std::int32_t command : {lx::core::command_next_background, lx::core::command_toggle_wheel_job,
                                       lx::core::command_toggle_enlarge}) {
        EXPECT_TRUE(app.execute(command)) << command;
    }
    app.destroy();
    // Asked after destroy, so the settings have to survive the window itself. Each command ran
    // once, and all three changes must show together.
    const lx::core::ClosingWindow closing = app.placement_to_remember();
    EXPECT_EQ(closing.background, lx::core::Background::checkerboard);
    EXPECT_EQ(closing.wheel_job, lx::core::WheelJob::zoom);
    EXPECT_TRUE(closing.enlarge_small);
}

}  // namespace
}  // namespace lx::win
