/*
 * Moves or copies one file into a folder under a name not yet taken there. The checks and the
 * choice of a free name come first, then the shell's file operation is tried, and the kernel's
 * calls take over only when that operation is not available. A sink handed to the shell records
 * how the item fared and where it landed, since the final name may differ from the one asked for.
 * Whichever road was taken, the disk is looked at once more before success is reported.
 */
#include "src/win/files/file_transfer.h"

#include <shellapi.h>
#include <wrl/client.h>

#include <optional>

#include "lx/core/files/free_name.h"
#include "lx/core/files/path_helpers.h"
#include "src/win/files/recycle_bin.h"

namespace lx::win {
namespace {

using Microsoft::WRL::ComPtr;

// A name taken is given the next free one rather than replaced; the shell's own boxes and progress
// stay away (the window says what happened).
constexpr DWORD operation_flags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_RENAMEONCOLLISION | FOF_NOERRORUI |
                                  FOF_SILENT | FOF_NOCONFIRMMKDIR;

// Races lost to another program taking the free name between the look and the move, before the
// command gives up.
constexpr int name_races = 8;

// A folder counts as well as a file, so its name is also taken.
bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool is_directory(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Tests each candidate by its full path in the folder; the answer is empty when free_name offers
// none. Nothing is reserved, so the name may be taken again before it is used.
std::optional<std::wstring> free_name_in(const std::wstring& folder, const std::wstring& name) {
    return lx::core::free_name(name, [&](const std::wstring& n) { return exists(lx::core::join_path(folder, n)); });
}

// Learns from the operation where the file landed: the shell may have renamed it on a collision.
class LandingSink final : public IFileOperationProgressSink {
public:
    // Stays S_OK, with landed empty, when the shell reports on no item; transfer_with then falls
    // back to the name it asked for.
    HRESULT result = S_OK;
    std::wstring landed;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (riid == IID_IUnknown || riid == __uuidof(IFileOperationProgressSink)) {
            *out = static_cast<IFileOperationProgressSink*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    // The count starts at 1 for the stack's own reference, and reaching zero deletes nothing. The
    // sink therefore has to stay in scope until PerformOperations has returned.
    ULONG STDMETHODCALLTYPE Release() override { return --refs_; }  // lives on the caller's stack

    HRESULT STDMETHODCALLTYPE PostMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT hr,
                                           IShellItem* created) override {
        return note(hr, created);
    }
    HRESULT STDMETHODCALLTYPE PostCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT hr,
                                           IShellItem* created) override {
        return note(hr, created);
    }

    // The callbacks from here to ResumeTimer have nothing to record, but must still answer S_OK:
    // an error from one of the Pre calls would cancel the operation.
    HRESULT STDMETHODCALLTYPE StartOperations() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE FinishOperations(HRESULT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PreRenameItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostRenameItem(DWORD, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PreMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PreCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PreDeleteItem(DWORD, IShellItem*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostDeleteItem(DWORD, IShellItem*, HRESULT, IShellItem*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PreNewItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostNewItem(DWORD, IShellItem*, LPCWSTR, LPCWSTR, DWORD, HRESULT, IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UpdateProgress(UINT, UINT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResetTimer() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PauseTimer() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResumeTimer() override { return S_OK; }

private:
    // Keeps the item's own result, which PerformOperations need not pass on. Answers S_OK even for
    // a failed item, as the failure is read from the result field afterwards.
    HRESULT note(HRESULT hr, IShellItem* created) {
        result = hr;
        PWSTR name = nullptr;
        if (SUCCEEDED(hr) && created != nullptr && SUCCEEDED(created->GetDisplayName(SIGDN_FILESYSPATH, &name)) &&
            name != nullptr) {
            landed = name;
            // GetDisplayName allocates the string and leaves it to the caller to free.
            CoTaskMemFree(name);
        }
        return S_OK;
    }
    ULONG refs_ = 1;
};

// The kernel's road: a move or copy that fails on an existing target, so a file that takes the
// free name meanwhile makes the next free name be tried.
FileOutcome transfer_with_kernel(TransferKind kind, const std::wstring& from, const std::wstring& folder,
                                 std::wstring name) {
    // The first pass uses the name the caller chose; each later one asks for a free name starting
    // from the name just lost. After eight lost races the answer is ERROR_FILE_EXISTS.
    for (int race = 0; race < name_races; ++race) {
        const std::wstring to = lx::core::join_path(folder, name);
        const BOOL done = kind == TransferKind::move
                              ? MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_COPY_ALLOWED)
                              : CopyFileExW(from.c_str(), to.c_str(), nullptr, nullptr, nullptr, COPY_FILE_FAIL_IF_EXISTS);
        if (done) return {S_OK, to};
        const DWORD error = GetLastError();
        // A move reports a taken name with the first code, a copy with the second. Another name
        // would not help against other errors, so they end the loop at once.
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) return {HRESULT_FROM_WIN32(error), {}};
        const std::optional<std::wstring> next = free_name_in(folder, name);
        if (!next) break;
        name = *next;
    }
    return {HRESULT_FROM_WIN32(ERROR_FILE_EXISTS), {}};
}

}  // namespace

FileOutcome transfer_with(IFileOperation& operation, TransferKind kind, const std::wstring& from,
                          const std::wstring& folder, const std::wstring& name, HWND owner) {
    ComPtr<IShellItem> item;
    ComPtr<IShellItem> destination;
    HRESULT hr = SHCreateItemFromParsingName(from.c_str(), nullptr, IID_PPV_ARGS(&item));
    if (FAILED(hr)) return {hr, {}};
    if (FAILED(hr = SHCreateItemFromParsingName(folder.c_str(), nullptr, IID_PPV_ARGS(&destination)))) return {hr, {}};
    if (owner != nullptr && FAILED(hr = operation.SetOwnerWindow(owner))) return {hr, {}};
    if (FAILED(hr = operation.SetOperationFlags(operation_flags))) return {hr, {}};
    LandingSink sink;
    // This only queues the item; nothing on disk changes until PerformOperations.
    hr = kind == TransferKind::move ? operation.MoveItem(item.Get(), destination.Get(), name.c_str(), &sink)
                                    : operation.CopyItem(item.Get(), destination.Get(), name.c_str(), &sink);
    if (FAILED(hr)) return {hr, {}};
    hr = operation.PerformOperations();
    BOOL aborted = FALSE;
    // A cancelled operation can show up as an error code or as success with the aborted flag set,
    // so both become ERROR_CANCELLED. Tested before the general failure check, which would
    // otherwise return the shell's own code.
    if (hr == COPYENGINE_E_USER_CANCELLED || (SUCCEEDED(operation.GetAnyOperationsAborted(&aborted)) && aborted)) {
        return {HRESULT_FROM_WIN32(ERROR_CANCELLED), {}};
    }
    if (FAILED(hr)) return {hr, {}};
    // The operation as a whole can succeed although its one item failed.
    if (FAILED(sink.result)) return {sink.result, {}};
    return {S_OK, sink.landed.empty() ? lx::core::join_path(folder, name) : sink.landed};
}

FileOutcome transfer_file(TransferKind kind, const std::wstring& from, const std::wstring& folder,
                          const std::wstring& name, HWND owner) {
    if (!is_directory(folder)) return {HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), {}};
    if (!exists(from)) return {HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), {}};
    // A file another program holds without delete sharing stays where it is, said before anything moves.
    if (kind == TransferKind::move) {
        if (const HRESULT checked = check_deletable(from); FAILED(checked)) return {checked, {}};
    }
    // The source itself counts as a taken name: copying a.jpg into its own folder looks for
    // another name beside it.
    const std::optional<std::wstring> free = free_name_in(folder, name);
    if (!free) return {HRESULT_FROM_WIN32(ERROR_FILE_EXISTS), {}};

    ComPtr<IFileOperation> operation;
    // Starting from E_NOTIMPL sends a failed CoCreateInstance, for example on a thread without COM
    // initialized, down the same fallback as an operation that is only a stub.
    FileOutcome outcome{E_NOTIMPL, {}};
    if (SUCCEEDED(CoCreateInstance(CLSID_FileOperation, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&operation)))) {
        outcome = transfer_with(*operation.Get(), kind, from, folder, *free, owner);
    }
    // Only E_NOTIMPL leads here. Other failures, a cancel among them, are returned as they are, so
    // the kernel does not carry out what the user stopped.
    if (outcome.result == E_NOTIMPL) outcome = transfer_with_kernel(kind, from, folder, *free);
    if (FAILED(outcome.result)) return outcome;
    // A move the shell reports as done while the file is still there, or a copy that is not there,
    // was declined on the way.
    if (!exists(outcome.path) || (kind == TransferKind::move && exists(from))) {
        return {HRESULT_FROM_WIN32(ERROR_CANCELLED), {}};
    }
    return outcome;
}

}  // namespace lx::win
