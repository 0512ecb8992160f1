// The roads of M, Shift+M and Ctrl+Z through the shell, where Wine has none of its own: the file
// operation's move and copy (a double that lands the file as the shell would, renamed on a clash),
// the Recycle Bin item's restore command (a double of its context menu), and the kernel's road that
// runs under Wine, never over a file already there.

#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>
#include <shobjidl.h>

#include <optional>
#include <string>
#include <vector>

#include "lx/core/text/utf8.h"
#include "src/win/files/file_transfer.h"
#include "src/win/files/recycle_bin.h"
#include "src/win/files/recycle_restore.h"
#include "tests/win/temp_files.h"

namespace lx::win {
namespace {

struct ComScope : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override { CoUninitialize(); }
};

std::wstring path_of(IShellItem* item) {
    PWSTR name = nullptr;
    if (item == nullptr || FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &name))) return {};
    std::wstring path(name);
    CoTaskMemFree(name);
    return path;
}

bool same_path(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// The shell's file operation as the move and copy road uses it: records what it was asked and, on
// PerformOperations, moves or copies the file to `lands_as` in the destination (the name the shell
// chose on a clash), telling the sink as the shell does.
class TransferDouble final : public IFileOperation {
public:
    std::wstring lands_as;  // empty: the name it was given
    HRESULT flags_result = S_OK;

    DWORD flags = 0;
    std::wstring item, destination, new_name;
    bool copy = false;
    int performed = 0;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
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
        if (SUCCEEDED(flags_result)) flags = f;
        return flags_result;
    }
    HRESULT STDMETHODCALLTYPE SetOwnerWindow(HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE MoveItem(IShellItem* i, IShellItem* d, LPCWSTR n, IFileOperationProgressSink* s) override {
        return queue(i, d, n, s, false);
    }
    HRESULT STDMETHODCALLTYPE CopyItem(IShellItem* i, IShellItem* d, LPCWSTR n, IFileOperationProgressSink* s) override {
        return queue(i, d, n, s, true);
    }
    HRESULT STDMETHODCALLTYPE PerformOperations() override {
        ++performed;
        const std::wstring to = destination + L"\\" + (lands_as.empty() ? new_name : lands_as);
        const BOOL done = copy ? CopyFileW(item.c_str(), to.c_str(), TRUE) : MoveFileW(item.c_str(), to.c_str());
        if (!done) return HRESULT_FROM_WIN32(GetLastError());
        IShellItem* created = nullptr;
        SHCreateItemFromParsingName(to.c_str(), nullptr, IID_PPV_ARGS(&created));
        if (copy) {
            sink_->PostCopyItem(0, nullptr, nullptr, new_name.c_str(), S_OK, created);
        } else {
            sink_->PostMoveItem(0, nullptr, nullptr, new_name.c_str(), S_OK, created);
        }
        if (created != nullptr) created->Release();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAnyOperationsAborted(BOOL* any) override {
        *any = FALSE;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Advise(IFileOperationProgressSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetProgressMessage(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetProgressDialog(IOperationsProgressDialog*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetProperties(IPropertyChangeArray*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ApplyPropertiesToItem(IShellItem*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ApplyPropertiesToItems(IUnknown*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RenameItem(IShellItem*, LPCWSTR, IFileOperationProgressSink*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RenameItems(IUnknown*, LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE MoveItems(IUnknown*, IShellItem*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CopyItems(IUnknown*, IShellItem*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeleteItem(IShellItem*, IFileOperationProgressSink*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeleteItems(IUnknown*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE NewItem(IShellItem*, DWORD, LPCWSTR, LPCWSTR, IFileOperationProgressSink*) override {
        return E_NOTIMPL;
    }

private:
    HRESULT queue(IShellItem* i, IShellItem* d, LPCWSTR n, IFileOperationProgressSink* s, bool c) {
        item = path_of(i);
        destination = path_of(d);
        new_name = n != nullptr ? n : L"";
        sink_ = s;
        copy = c;
        return S_OK;
    }
    IFileOperationProgressSink* sink_ = nullptr;
    ULONG refs_ = 1;
};

using Transfer = ComScope;

TEST_F(Transfer, TheShellsOperationRenamesOnAClashAndTheSinkSaysWhereTheFileLanded) {
    const std::wstring from_folder = lx::test::fresh_folder(L"vesk transfer from");
    const std::wstring target = lx::test::fresh_folder(L"vesk transfer target");
    const std::wstring from = from_folder + L"\\a.jpg";
    for (const bool copy : {false, true}) {
        ASSERT_TRUE(lx::test::write_file(from, std::string_view("picture")));
        TransferDouble operation;
        // The shell found the name taken after the look (another program wrote it meanwhile).
        operation.lands_as = copy ? L"a (3).jpg" : L"a (2).jpg";
        const FileOutcome outcome =
            transfer_with(operation, copy ? TransferKind::copy : TransferKind::move, from, target, L"a.jpg", nullptr);
        EXPECT_EQ(outcome.result, S_OK);
        EXPECT_TRUE(same_path(outcome.path, target + L"\\" + operation.lands_as)) << lx::core::to_utf8(outcome.path);
        // Never over a file: a clash is renamed; the shell's boxes stay away.
        EXPECT_EQ(operation.flags & (FOF_RENAMEONCOLLISION | FOF_NOCONFIRMATION | FOF_NOERRORUI),
                  static_cast<DWORD>(FOF_RENAMEONCOLLISION | FOF_NOCONFIRMATION | FOF_NOERRORUI));
        EXPECT_EQ(operation.copy, copy);
        EXPECT_EQ(operation.new_name, L"a.jpg");
        EXPECT_TRUE(same_path(operation.item, from));
        EXPECT_EQ(lx::test::file_bytes(outcome.path), "picture");
        EXPECT_EQ(GetFileAttributesW(from.c_str()) != INVALID_FILE_ATTRIBUTES, copy);
    }
    // A stub (as Wine's operation is) is left before anything was done.
    TransferDouble stub;
    stub.flags_result = E_NOTIMPL;
    EXPECT_EQ(transfer_with(stub, TransferKind::move, from, target, L"a.jpg", nullptr).result, E_NOTIMPL);
    EXPECT_EQ(stub.performed, 0);
}

TEST_F(Transfer, TheWholeRoadNeverOverwritesAndSaysWhyItFailed) {
    const std::wstring from_folder = lx::test::fresh_folder(L"vesk transfer road");
    const std::wstring target = lx::test::fresh_folder(L"vesk transfer road target");
    const std::wstring from = from_folder + L"\\b.jpg";
    ASSERT_TRUE(lx::test::write_file(from, std::string_view("mine")));
    ASSERT_TRUE(lx::test::write_file(target + L"\\b.jpg", std::string_view("theirs")));
    const FileOutcome copied = transfer_file(TransferKind::copy, from, target, L"b.jpg", nullptr);
    ASSERT_EQ(copied.result, S_OK);
    EXPECT_TRUE(same_path(copied.path, target + L"\\b (2).jpg"));
    const FileOutcome moved = transfer_file(TransferKind::move, from, target, L"b.jpg", nullptr);
    ASSERT_EQ(moved.result, S_OK);
    EXPECT_TRUE(same_path(moved.path, target + L"\\b (3).jpg"));
    EXPECT_EQ(lx::test::file_bytes(target + L"\\b.jpg"), "theirs");
    EXPECT_EQ(lx::test::file_bytes(moved.path), "mine");
    EXPECT_EQ(GetFileAttributesW(from.c_str()), INVALID_FILE_ATTRIBUTES);

    // A target folder that is gone, and a file held open without delete sharing: nothing changes.
    EXPECT_EQ(transfer_file(TransferKind::move, moved.path, target + L"\\gone", L"b.jpg", nullptr).result,
              HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
    const HANDLE held = CreateFileW(moved.path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(transfer_file(TransferKind::move, moved.path, from_folder, L"b.jpg", nullptr).result,
              HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION));
    CloseHandle(held);
    EXPECT_EQ(lx::test::file_bytes(moved.path), "mine");
}

// A Recycle Bin item's context menu: the verbs its rows name (none: a menu that names no verbs, as
// Wine's), which verb or row "restores" the file, and what was invoked.
class BinMenuDouble final : public IContextMenu {
public:
    struct Row {
        UINT id;
        const wchar_t* verb;  // null: the row names no verb
    };
    std::vector<Row> rows;
    // What brings the file back: the verb "undelete" (Windows), or a row id.
    bool verb_restores = false;
    std::optional<UINT> restoring_row;
    std::wstring file;  // written back when restored

    std::vector<std::string> invoked;  // "verb undelete", "row 301"

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (riid == IID_IUnknown || riid == __uuidof(IContextMenu)) {
            *out = static_cast<IContextMenu*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs_; }

    HRESULT STDMETHODCALLTYPE QueryContextMenu(HMENU menu, UINT index, UINT first, UINT, UINT) override {
        UINT last = 0;
        for (const Row& r : rows) {
            InsertMenuW(menu, index++, MF_BYPOSITION | MF_STRING, first + r.id, L"row");
            last = std::max(last, r.id);
        }
        return MAKE_HRESULT(SEVERITY_SUCCESS, 0, last + 1);
    }
    HRESULT STDMETHODCALLTYPE InvokeCommand(CMINVOKECOMMANDINFO* info) override {
        if (IS_INTRESOURCE(info->lpVerb)) {
            const UINT id = LOWORD(reinterpret_cast<UINT_PTR>(info->lpVerb));
            invoked.push_back("row " + std::to_string(id));
            if (restoring_row == id) restore();
        } else {
            invoked.push_back(std::string("verb ") + info->lpVerb);
            if (verb_restores && std::string(info->lpVerb) == "undelete") restore();
        }
        return S_OK;  // as Wine's menu answers a verb it does not know
    }
    HRESULT STDMETHODCALLTYPE GetCommandString(UINT_PTR id, UINT type, UINT*, LPSTR name, UINT size) override {
        if (type != GCS_VERBW) return E_INVALIDARG;
        for (const Row& r : rows) {
            if (r.id == id && r.verb != nullptr) {
                lstrcpynW(reinterpret_cast<LPWSTR>(name), r.verb, static_cast<int>(size));
                return S_OK;
            }
        }
        return E_NOTIMPL;
    }

private:
    void restore() { lx::test::write_file(file, std::string_view("back")); }
    ULONG refs_ = 1;
};

using Restore = ComScope;

TEST_F(Restore, TheVerbFirstThenTheRowNamedByItThenWinesRowAndNeverAGuess) {
    const std::wstring file = lx::test::fresh_folder(L"vesk restore double") + L"\\r.jpg";
    struct Case {
        const char* what;
        std::vector<BinMenuDouble::Row> rows;
        bool verb_restores;
        std::optional<UINT> restoring_row;
        HRESULT want;
        std::vector<std::string> invoked;
    } cases[] = {
        {"Windows: the verb restores", {{5, L"undelete"}, {6, L"delete"}}, true, std::nullopt, S_OK, {"verb undelete"}},
        {"a menu that ignores the verb but names its rows' verbs",
         {{6, L"delete"}, {5, L"undelete"}}, false, 5u, S_OK, {"verb undelete", "row 5"}},
        {"Wine's menu: two rows, no verbs", {{301, nullptr}, {302, nullptr}}, false, 301u, S_OK,
         {"verb undelete", "row 301"}},
        // Rows without verbs that are not Wine's two: none is invoked (one might erase the file).
        {"an unknown menu", {{1, nullptr}, {2, nullptr}, {3, nullptr}}, false, 1u, E_FAIL, {"verb undelete"}},
        {"a menu whose restore row does nothing", {{5, L"undelete"}}, false, std::nullopt, E_FAIL,
         {"verb undelete", "row 5"}},
    };
    for (const Case& c : cases) {
        DeleteFileW(file.c_str());
        BinMenuDouble menu;
        menu.rows = c.rows;
        menu.verb_restores = c.verb_restores;
        menu.restoring_row = c.restoring_row;
        menu.file = file;
        EXPECT_EQ(restore_with(menu, file, nullptr), c.want) << c.what;
        EXPECT_EQ(menu.invoked, c.invoked) << c.what;
    }
}

TEST_F(Restore, TheBinsOwnRestoreBringsARecycledFileBackAsItWas) {
    const std::wstring folder = lx::test::fresh_folder(L"vesk restore real");
    const std::wstring path = folder + L"\\사진 1.jpg";
    ASSERT_TRUE(lx::test::write_file(path, std::string_view("recycled bytes")));
    ASSERT_EQ(recycle_files({path}, nullptr), S_OK);
    ASSERT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(restore_recycled(path, nullptr), S_OK);
    EXPECT_EQ(lx::test::file_bytes(path), "recycled bytes");
    // Restored once, the bin holds it no more.
    DeleteFileW(path.c_str());
    EXPECT_EQ(restore_recycled(path, nullptr), static_cast<HRESULT>(0x80070490));
}

TEST_F(Restore, AFileAtTheOldPlaceIsNeverReplacedAndAFileNeverRecycledIsNotFound) {
    const std::wstring folder = lx::test::fresh_folder(L"vesk restore real");
    const std::wstring taken = folder + L"\\taken.jpg";
    ASSERT_TRUE(lx::test::write_file(taken, std::string_view("here")));
    EXPECT_EQ(restore_recycled(taken, nullptr), HRESULT_FROM_WIN32(ERROR_FILE_EXISTS));
    EXPECT_EQ(lx::test::file_bytes(taken), "here");
    EXPECT_EQ(restore_recycled(folder + L"\\never.jpg", nullptr), static_cast<HRESULT>(0x80070490));
}

}  // namespace
}  // namespace lx::win
