#include "src/win/files/recycle_restore.h"

#include <shellapi.h>
#include <knownfolders.h>
#include <propkey.h>
#include <shlobj.h>
#include <wrl/client.h>

#include <memory>
#include <optional>
#include <vector>

#include "lx/core/files/free_name.h"
#include "lx/core/files/path_helpers.h"
#include "lx/core/text/transfer_text.h"

namespace lx::win {
namespace {

using Microsoft::WRL::ComPtr;

// Where an item was deleted from, and when: the shell's "displaced" properties.
constexpr GUID displaced_format = {0x9b174b33, 0x40ff, 0x11d2, {0xa2, 0x7e, 0x00, 0xc0, 0x4f, 0xc3, 0x08, 0x71}};
constexpr SHCOLUMNID original_location{displaced_format, 2};  // PID_DISPLACED_FROM
constexpr SHCOLUMNID date_deleted{displaced_format, 3};       // PID_DISPLACED_DATE

constexpr char restore_verb[] = "undelete";
constexpr wchar_t restore_verb_wide[] = L"undelete";

// Wine's Recycle Bin menu: its two rows' ids, which its command takes as they are.
constexpr UINT wine_restore_row = 301;
constexpr UINT wine_erase_row = 302;

struct PidlFree {
    void operator()(ITEMIDLIST* p) const { CoTaskMemFree(p); }
};
using Pidl = std::unique_ptr<ITEMIDLIST, PidlFree>;

struct MenuDestroy {
    void operator()(HMENU m) const { DestroyMenu(m); }
};
using Menu = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDestroy>;

bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::wstring from_ansi(const char* text) {
    const int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (size <= 1) return {};
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, out.data(), size);
    out.pop_back();
    return out;
}

// The text of a shell answer in any of its three forms; a wide one is freed. (Read here rather
// than through shlwapi, which the program does not import.)
std::optional<std::wstring> strret_text(STRRET& value, PCUITEMID_CHILD child) {
    switch (value.uType) {
        case STRRET_WSTR: {
            if (value.pOleStr == nullptr) return std::nullopt;
            std::wstring out(value.pOleStr);
            CoTaskMemFree(value.pOleStr);
            value.pOleStr = nullptr;
            return out;
        }
        case STRRET_CSTR: return from_ansi(value.cStr);
        case STRRET_OFFSET: return from_ansi(reinterpret_cast<const char*>(child) + value.uOffset);
        default: return std::nullopt;
    }
}

// A VARIANT of the shell's details freed through ole32, which the program imports: for the types
// read here its layout is a PROPVARIANT's.
void clear(VARIANT& value) { PropVariantClear(reinterpret_cast<PROPVARIANT*>(&value)); }

bool same_column(const SHCOLUMNID& a, const SHCOLUMNID& b) { return a.fmtid == b.fmtid && a.pid == b.pid; }

// The folder an item was deleted from: its property, else the text of the column that shows it
// (Wine's bin has no properties, only columns).
std::wstring deleted_from(IShellFolder2& bin, PCUITEMID_CHILD child) {
    VARIANT value{};
    std::wstring folder;
    if (SUCCEEDED(bin.GetDetailsEx(child, &original_location, &value)) && value.vt == VT_BSTR && value.bstrVal) {
        folder = value.bstrVal;
    }
    clear(value);
    if (!folder.empty()) return folder;
    for (UINT column = 0; column < 64; ++column) {
        SHCOLUMNID id;
        if (FAILED(bin.MapColumnToSCID(column, &id))) break;
        if (!same_column(id, original_location)) continue;
        SHELLDETAILS details{};
        if (SUCCEEDED(bin.GetDetailsOf(child, column, &details))) {
            if (const std::optional<std::wstring> text = strret_text(details.str, child)) folder = *text;
        }
        break;
    }
    return folder;
}

std::optional<double> deleted_when(IShellFolder2& bin, PCUITEMID_CHILD child) {
    VARIANT value{};
    std::optional<double> when;
    if (SUCCEEDED(bin.GetDetailsEx(child, &date_deleted, &value)) && value.vt == VT_DATE) when = value.date;
    clear(value);
    return when;
}

ComPtr<IShellFolder2> open_bin(HWND owner) {
    ITEMIDLIST* raw = nullptr;
    if (FAILED(SHGetKnownFolderIDList(FOLDERID_RecycleBinFolder, 0, nullptr, &raw)) &&
        FAILED(SHGetFolderLocation(owner, CSIDL_BITBUCKET, nullptr, 0, &raw))) {
        return nullptr;
    }
    const Pidl location(raw);
    ComPtr<IShellFolder> desktop;
    ComPtr<IShellFolder2> bin;
    if (FAILED(SHGetDesktopFolder(&desktop)) ||
        FAILED(desktop->BindToObject(location.get(), nullptr, IID_PPV_ARGS(&bin)))) {
        return nullptr;
    }
    return bin;
}

HRESULT invoke(IContextMenu& menu, LPCSTR verb, LPCWSTR verb_wide, HWND owner) {
    CMINVOKECOMMANDINFOEX info{};
    info.cbSize = sizeof info;
    info.fMask = CMIC_MASK_FLAG_NO_UI | (verb_wide != nullptr ? CMIC_MASK_UNICODE : 0);
    info.hwnd = owner;
    info.lpVerb = verb;
    info.lpVerbW = verb_wide;
    info.nShow = SW_SHOWNORMAL;
    return menu.InvokeCommand(reinterpret_cast<CMINVOKECOMMANDINFO*>(&info));
}

// The offset of the restore row among the menu's `rows`, found by its verb or, on a menu that
// names no verbs, as Wine's restore row; none when neither is sure.
std::optional<UINT> restore_row(IContextMenu& menu, HMENU rows) {
    const int count = GetMenuItemCount(rows);
    bool any_verb = false;
    bool wine_restore = false;
    bool wine_erase = false;
    for (int i = 0; i < count; ++i) {
        const UINT id = GetMenuItemID(rows, i);
        if (id == static_cast<UINT>(-1)) continue;  // a separator or a submenu
        wchar_t verb[64] = {};
        if (SUCCEEDED(menu.GetCommandString(id, GCS_VERBW, nullptr, reinterpret_cast<LPSTR>(verb),
                                            static_cast<UINT>(std::size(verb))))) {
            any_verb = true;
            if (lstrcmpiW(verb, restore_verb_wide) == 0) return id;
        }
        wine_restore = wine_restore || id == wine_restore_row;
        wine_erase = wine_erase || id == wine_erase_row;
    }
    // Never a guess that might be the erase row: only the exact two-row menu Wine's bin builds.
    if (!any_verb && count == 2 && wine_restore && wine_erase) return wine_restore_row;
    return std::nullopt;
}

}  // namespace

HRESULT restore_with(IContextMenu& menu, const std::wstring& path, HWND owner) {
    // The menu is filled before any command: a shell menu knows its verbs only then. Ids from 0, so
    // the offsets its command takes are the ids themselves.
    const Menu rows(CreatePopupMenu());
    const bool filled = rows && SUCCEEDED(menu.QueryContextMenu(rows.get(), 0, 0, 0x7FFF, CMF_NORMAL));
    const HRESULT by_verb = invoke(menu, restore_verb, restore_verb_wide, owner);
    if (SUCCEEDED(by_verb) && exists(path)) return S_OK;
    const std::optional<UINT> row = filled ? restore_row(menu, rows.get()) : std::nullopt;
    if (!row) return FAILED(by_verb) ? by_verb : E_FAIL;
    const HRESULT by_row = invoke(menu, MAKEINTRESOURCEA(*row), nullptr, owner);
    if (FAILED(by_row)) return by_row;
    return exists(path) ? S_OK : E_FAIL;
}

HRESULT restore_recycled(const std::wstring& path, HWND owner) {
    if (exists(path)) return HRESULT_FROM_WIN32(ERROR_FILE_EXISTS);
    // The bin would put it nowhere, or make the folder anew: the folder is the user's to bring back.
    const DWORD folder = GetFileAttributesW(lx::core::parent_folder(path).c_str());
    if (folder == INVALID_FILE_ATTRIBUTES || (folder & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    }
    const ComPtr<IShellFolder2> bin = open_bin(owner);
    if (!bin) return E_FAIL;
    ComPtr<IEnumIDList> items;
    const HRESULT listed = bin->EnumObjects(owner, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, &items);
    if (FAILED(listed)) return listed;
    if (listed == S_FALSE || !items) return lx::core::undo_not_in_bin;
    std::vector<Pidl> children;
    std::vector<lx::core::BinItem> described;
    for (;;) {
        ITEMIDLIST* raw = nullptr;
        if (items->Next(1, &raw, nullptr) != S_OK || raw == nullptr) break;
        Pidl child(raw);
        lx::core::BinItem item;
        STRRET name{};
        if (SUCCEEDED(bin->GetDisplayNameOf(child.get(), SHGDN_INFOLDER, &name))) {
            item.name = strret_text(name, child.get()).value_or(std::wstring());
        }
        item.folder = deleted_from(*bin.Get(), child.get());
        item.deleted = deleted_when(*bin.Get(), child.get());
        described.push_back(std::move(item));
        children.push_back(std::move(child));
    }
    const std::int32_t found = lx::core::find_recycled(described, path);
    if (found < 0) return lx::core::undo_not_in_bin;
    PCUITEMID_CHILD child = children[static_cast<std::size_t>(found)].get();
    ComPtr<IContextMenu> menu;
    const HRESULT hr = bin->GetUIObjectOf(owner, 1, &child, __uuidof(IContextMenu), nullptr,
                                          reinterpret_cast<void**>(menu.GetAddressOf()));
    if (FAILED(hr) || !menu) return FAILED(hr) ? hr : E_FAIL;
    return restore_with(*menu.Get(), path, owner);
}

}  // namespace lx::win
