#include "src/win/files/file_rename.h"

#include <shellapi.h>
#include <wrl/client.h>

#include "lx/core/files/path_helpers.h"

namespace lx::win {
namespace {

using Microsoft::WRL::ComPtr;

// No box of the shell's own: errors come back to the caller, who says them beside the rename box.
// FOF_NOCONFIRMATION is left out on purpose: it would answer "replace" to a name taken meanwhile.
constexpr DWORD operation_flags = FOF_ALLOWUNDO | FOF_NOERRORUI | FOF_SILENT;

HRESULT last_error() {
    const DWORD error = GetLastError();
    return error == 0 ? E_FAIL : HRESULT_FROM_WIN32(error);
}

bool same_name_ignoring_case(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

}  // namespace

HRESULT rename_with(IFileOperation& operation, const std::wstring& path, const std::wstring& new_name, HWND owner) {
    ComPtr<IShellItem> item;
    HRESULT hr = SHCreateItemFromParsingName(path.c_str(), nullptr, IID_PPV_ARGS(&item));
    if (FAILED(hr)) return hr;
    if (owner != nullptr && FAILED(hr = operation.SetOwnerWindow(owner))) return hr;
    if (FAILED(hr = operation.SetOperationFlags(operation_flags))) return hr;
    if (FAILED(hr = operation.RenameItem(item.Get(), new_name.c_str(), nullptr))) return hr;
    hr = operation.PerformOperations();
    BOOL aborted = FALSE;
    if (SUCCEEDED(hr) && SUCCEEDED(operation.GetAnyOperationsAborted(&aborted)) && aborted)
        return HRESULT_FROM_WIN32(ERROR_CANCELLED);
    return hr;
}

HRESULT rename_file(const std::wstring& path, const std::wstring& new_name, HWND owner) {
    const std::wstring target = lx::core::join_path(lx::core::parent_folder(path), new_name);
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return last_error();
    // Another file under the name; the file itself under another case of it is a rename of case.
    if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES &&
        !same_name_ignoring_case(lx::core::file_name(path), new_name))
        return rename_name_taken;
    ComPtr<IFileOperation> operation;
    HRESULT hr = CoCreateInstance(CLSID_FileOperation, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&operation));
    if (SUCCEEDED(hr)) hr = rename_with(*operation.Get(), path, new_name, owner);
    if (FAILED(hr) && (hr == E_NOTIMPL || !operation)) {
        hr = MoveFileExW(path.c_str(), target.c_str(), 0) ? S_OK : last_error();
    }
    // An operation that reports success with the file still under its old name declined on the way.
    if (SUCCEEDED(hr) && !same_name_ignoring_case(lx::core::file_name(path), new_name) &&
        GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return HRESULT_FROM_WIN32(ERROR_CANCELLED);
    return hr;
}

}  // namespace lx::win
