/*
 * Words the outcome of moving, copying and undoing: short notes for what was done and longer texts
 * for what failed. The two failure functions work alike: they first test for the codes that need
 * words of their own, then leave the rest to delete_failure_kind, and pass the chosen reason with
 * the path and code to error_text.
 */
#include "lx/core/text/transfer_text.h"

#include "lx/core/files/path_helpers.h"
#include "lx/core/text/delete_text.h"
#include "lx/core/text/load_error.h"

namespace lx::core {
namespace {

constexpr std::uint32_t error_path_not_found = 0x80070003u;
constexpr std::uint32_t error_file_exists = 0x80070050u;
constexpr std::uint32_t error_disk_full = 0x80070070u;
constexpr std::uint32_t error_handle_disk_full = 0x80070027u;
constexpr std::uint32_t copyengine_path_not_found_dest = 0x80270024u;
constexpr std::uint32_t copyengine_disk_full = 0x8027001Du;

// The missing folder can be reported as a Win32 error or by the shell's copy engine, so both codes
// count.
bool target_missing(std::int32_t code) {
    const auto c = static_cast<std::uint32_t>(code);
    return c == error_path_not_found || c == copyengine_path_not_found_dest;
}

// Win32 has two codes for a full disk and the copy engine a third; all are treated alike.
bool disk_full(std::int32_t code) {
    const auto c = static_cast<std::uint32_t>(code);
    return c == error_disk_full || c == error_handle_disk_full || c == copyengine_disk_full;
}

}  // namespace

std::wstring transfer_note(TransferKind kind, std::wstring_view target_folder, std::wstring_view new_path,
                           bool renamed) {
    std::wstring note = kind == TransferKind::move ? L"옮김: " : L"복사함: ";
    // The folder alone is enough while the file keeps its name; `new_path` is used only after a
    // rename.
    note += renamed ? new_path : target_folder;
    return note;
}

std::wstring target_chosen_note(std::wstring_view target_folder) {
    return L"옮기거나 복사할 폴더: " + std::wstring(target_folder);
}

std::wstring already_there_note(std::wstring_view target_folder) {
    return L"이미 그 폴더에 있음: " + std::wstring(target_folder);
}

std::wstring nothing_to_undo_note() { return L"되돌릴 것이 없음"; }

std::wstring undone_note(UndoneKind kind, std::wstring_view path, std::size_t files) {
    const std::wstring name = file_name(path);
    switch (kind) {
        case UndoneKind::restored:
            // A count replaces the name only from three files on: 2 files are still told by the
            // name in `path`, 3 as a number.
            if (files > 2) return L"되돌림: 휴지통에서 꺼냄 — 파일 " + std::to_wstring(files) + L" 개";
            return L"되돌림: 휴지통에서 꺼냄 — " + name;
        case UndoneKind::mark_restored: return L"되돌림: 별점을 전으로 — " + name;
        case UndoneKind::moved_back: return L"되돌림: 제자리로 옮김 — " + name;
        case UndoneKind::copy_recycled: return L"되돌림: 복사본을 휴지통으로 — " + name;
    }
    // Reached only by a value outside the enumeration.
    return {};
}

std::wstring transfer_failure_text(TransferKind kind, std::wstring_view full_path, std::int32_t code) {
    const bool move = kind == TransferKind::move;
    std::wstring text;
    // The target folder and the full disk are tested first, because the kinds in the switch below
    // speak only of the file itself.
    if (target_missing(code)) {
        text = L"옮기거나 복사할 폴더가 없습니다. Ctrl+M 으로 폴더를 다시 고르십시오.";
    } else if (disk_full(code)) {
        text = L"폴더가 있는 디스크에 자리가 모자랍니다.";
    } else {
        switch (delete_failure_kind(code)) {
            case DeleteFailure::in_use:
                text = move ? L"다른 프로그램이 이 파일을 쓰고 있어 옮기지 못했습니다. 그 프로그램을 닫고 다시 해 보십시오."
                            : L"다른 프로그램이 이 파일을 쓰고 있어 복사하지 못했습니다. 그 프로그램을 닫고 다시 해 보십시오.";
                break;
            case DeleteFailure::denied:
                text = move ? L"권한이 없어 옮기지 못했습니다." : L"권한이 없어 복사하지 못했습니다.";
                break;
            case DeleteFailure::missing:
                text = move ? L"파일이 이미 없어 옮기지 못했습니다." : L"파일이 이미 없어 복사하지 못했습니다.";
                break;
            case DeleteFailure::still_reading:
                text = L"아직 이 사진을 읽는 중이라 옮기지 못했습니다. 잠시 뒤에 다시 해 보십시오.";
                break;
            case DeleteFailure::failed:
                text = move ? L"옮기지 못했습니다." : L"복사하지 못했습니다.";
                break;
        }
    }
    return error_text(text, full_path, code);
}

std::wstring undo_failure_text(UndoneKind kind, std::wstring_view full_path, std::int32_t code) {
    std::wstring text;
    // undo_not_in_bin is a signed constant and compares with `code` directly; the Win32 constants
    // are unsigned and need the cast.
    if (code == undo_not_in_bin) {
        text = L"휴지통에 이 파일이 없어 되돌리지 못했습니다.";
    } else if (static_cast<std::uint32_t>(code) == error_file_exists) {
        // Undoing would put the file where another one of that name now lies, so the text names
        // the clash.
        text = L"원래 자리에 같은 이름의 파일이 있어 되돌리지 못했습니다.";
    } else if (kind != UndoneKind::copy_recycled && target_missing(code)) {
        // Undoing a copy sends the copy to the bin and returns nothing to a folder, so for
        // copy_recycled a missing path goes on to the kinds below.
        text = L"원래 폴더가 없어 되돌리지 못했습니다.";
    } else {
        switch (delete_failure_kind(code)) {
            case DeleteFailure::in_use:
                text = L"다른 프로그램이 이 파일을 쓰고 있어 되돌리지 못했습니다. 그 프로그램을 닫고 다시 해 보십시오.";
                break;
            case DeleteFailure::denied: text = L"권한이 없어 되돌리지 못했습니다."; break;
            case DeleteFailure::missing:
                // For a copy the missing file is the copy, not the picture it was made from, and
                // the text says so.
                text = kind == UndoneKind::copy_recycled ? L"복사본이 이미 없어 되돌리지 못했습니다."
                                                         : L"파일이 이미 없어 되돌리지 못했습니다.";
                break;
            case DeleteFailure::still_reading:
                text = L"아직 이 사진을 읽는 중이라 되돌리지 못했습니다. 잠시 뒤에 다시 해 보십시오.";
                break;
            case DeleteFailure::failed: text = L"되돌리지 못했습니다."; break;
        }
    }
    // `code` goes along unchanged, so that the text still shows the exact number when several
    // codes share one reason.
    return error_text(text, full_path, code);
}

}  // namespace lx::core
