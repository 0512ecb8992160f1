#include "src/win/files/recycle_bin.h"

#include <shellapi.h>
#include <wrl/client.h>

namespace lx::win {
namespace {

using Microsoft::WRL::ComPtr;

// Recycle, never delete for good unless the shell's own warning was accepted; report errors to the
// caller instead of the shell's boxes.
constexpr DWORD operation_flags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_WANTNUKEWARNING | FOF_NOERRORUI;

HRESULT last_error() {
    const DWORD error = GetLastError();
    return error == 0 ? E_FAIL : HRESULT_FROM_WIN32(error);
}


HRESULT recycle_with_shell_function(const std::vector<std::wstring>& paths, HWND owner) {
    std::wstring from;
    for (const std::wstring& path : paths) {
        from += path;
        from.push_back(L'\0');
    }
    from.push_back(L'\0');  // a list of names, ended by an empty one
    SHFILEOPSTRUCTW operation{};
    operation.hwnd = owner;
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    // Without a Recycle Bin for the file this function deletes for good when told not to confirm:
    // then its warning decides. Only then: Wine's shell, the one this road serves (Windows has the
    // file operation above), takes the warning flag as a second question before every move.
    SHQUERYRBINFO bin{sizeof bin};
    // The files of one picture lie in one folder, on one volume.
    const bool has_bin = SUCCEEDED(SHQueryRecycleBinW(paths.front().c_str(), &bin));
    operation.fFlags = static_cast<FILEOP_FLAGS>(FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT |
                                                 (has_bin ? 0 : FOF_WANTNUKEWARNING));
    const int result = SHFileOperationW(&operation);
    if (operation.fAnyOperationsAborted) return recycle_cancelled;
    if (result != 0) return HRESULT_FROM_WIN32(static_cast<DWORD>(result));
    return S_OK;
}

}  // namespace

// Opened for deletion with every kind of sharing: fails exactly when another handle denies delete
// sharing or the user may not delete it, before the shell moves anything. (The shell would
// find the same; Wine's Recycle Bin moves the file without asking the sharing rules.)
HRESULT check_deletable(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return last_error();
    CloseHandle(file);
    return S_OK;
}

HRESULT recycle_with(IFileOperation& operation, const std::vector<std::wstring>& paths, HWND owner) {
    std::vector<ComPtr<IShellItem>> items(paths.size());
    HRESULT hr = S_OK;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (FAILED(hr = SHCreateItemFromParsingName(paths[i].c_str(), nullptr, IID_PPV_ARGS(&items[i])))) return hr;
    }
    if (owner != nullptr && FAILED(hr = operation.SetOwnerWindow(owner))) return hr;
    if (FAILED(hr = operation.SetOperationFlags(operation_flags | FOFX_RECYCLEONDELETE))) return hr;
    for (const ComPtr<IShellItem>& item : items) {
        if (FAILED(hr = operation.DeleteItem(item.Get(), nullptr))) return hr;
    }
    // One operation: the shell moves the files together and undoes them together.
    hr = operation.PerformOperations();
    BOOL aborted = FALSE;
    if (hr == COPYENGINE_E_USER_CANCELLED || (SUCCEEDED(operation.GetAnyOperationsAborted(&aborted)) && aborted)) {
        return recycle_cancelled;
    }
    return hr;
}

HRESULT recycle_files(const std::vector<std::wstring>& paths, HWND owner) {
    if (paths.empty()) return E_INVALIDARG;
    for (const std::wstring& path : paths) {
        if (const HRESULT checked = check_deletable(path); FAILED(checked)) return checked;
    }
    ComPtr<IFileOperation> operation;
    HRESULT hr = CoCreateInstance(CLSID_FileOperation, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&operation));
    if (SUCCEEDED(hr)) hr = recycle_with(*operation.Get(), paths, owner);
    if (FAILED(hr) && (hr == E_NOTIMPL || !operation)) hr = recycle_with_shell_function(paths, owner);
    // A move the shell reports as done while a file is still there was declined on the way.
    if (SUCCEEDED(hr)) {
        for (const std::wstring& path : paths) {
            if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return recycle_cancelled;
        }
    }
    return hr;
}

}  // namespace lx::win
