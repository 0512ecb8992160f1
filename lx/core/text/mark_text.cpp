/*
 * Words a picture's stars or reject mark, and explains why writing a mark or a turn into the file
 * failed. A failure goes through mark_failure_kind, which looks at the editor's status before the
 * write's HRESULT, and the kind then selects the sentence in mark_failure_text. The sentences are
 * written for stars and reworded when the turn was to be saved, so both share one set.
 */
#include "lx/core/text/mark_text.h"

#include "lx/core/text/load_error.h"

namespace lx::core {
namespace {

// Windows error numbers as HRESULTs (HRESULT_FROM_WIN32).
constexpr std::uint32_t win32(std::uint32_t error) { return 0x80070000u | error; }
constexpr std::uint32_t file_not_found = win32(2), path_not_found = win32(3), access_denied = win32(5),
                        sharing_violation = win32(32), lock_violation = win32(33), handle_disk_full = win32(39),
                        disk_full = win32(112), write_protect = win32(19), unable_to_remove_replaced = win32(1175),
                        unable_to_move_replacement = win32(1176), user_mapped_file = win32(1224);

}  // namespace

std::wstring mark_text(PictureMark mark) {
    if (mark.rejected()) return reject_text;
    // The range check also keeps 5 - value from going negative before it is cast to an unsigned
    // count. A value of 4 gives four filled stars and one hollow.
    if (mark.value < 1 || mark.value > 5) return {};
    std::wstring stars(static_cast<std::size_t>(mark.value), L'★');
    stars.append(static_cast<std::size_t>(5 - mark.value), L'☆');
    return stars;
}

MarkFailure mark_failure_kind(MarkEditStatus status, std::int32_t code) {
    // Any status but edited means the edit was not made, so the code is not looked at. no_road
    // never comes from here; a caller has to pass it to mark_failure_text itself.
    switch (status) {
        case MarkEditStatus::not_readable:
        case MarkEditStatus::unusual_layout: return MarkFailure::layout;
        case MarkEditStatus::no_room: return MarkFailure::no_room;
        case MarkEditStatus::edited: break;
    }
    switch (static_cast<std::uint32_t>(code)) {
        case access_denied:
        case write_protect: return MarkFailure::read_only;
        case sharing_violation:
        case lock_violation:
        case user_mapped_file:
        case unable_to_remove_replaced:
        case unable_to_move_replacement: return MarkFailure::in_use;
        case disk_full:
        case handle_disk_full: return MarkFailure::disk_full;
        case file_not_found:
        case path_not_found: return MarkFailure::missing;
        default: return MarkFailure::failed;
    }
}

std::wstring mark_failure_text(std::wstring_view full_path, MarkFailure kind, std::int32_t code, WrittenFact fact) {
    std::wstring text;
    switch (kind) {
        case MarkFailure::no_road: text = L"이 형식의 파일에는 별점을 적을 자리가 없습니다."; break;
        case MarkFailure::layout:
            text = L"파일의 구조가 흔하지 않아 별점을 안전하게 적을 수 없습니다. 파일은 그대로 두었습니다.";
            break;
        case MarkFailure::no_room:
            text = L"파일의 메타데이터에 별점을 더할 자리가 없습니다. 파일은 그대로 두었습니다.";
            break;
        case MarkFailure::read_only:
            text = L"이 파일은 읽기 전용이거나 쓸 권한이 없어 별점을 적지 못했습니다. 파일은 그대로입니다.";
            break;
        case MarkFailure::in_use:
            text = L"다른 프로그램이 이 파일을 쓰고 있어 별점을 적지 못했습니다. 파일은 그대로입니다. 그 프로그램을 닫고 다시 해 보십시오.";
            break;
        case MarkFailure::disk_full:
            text = L"디스크에 빈 자리가 없어 별점을 적지 못했습니다. 파일은 그대로입니다.";
            break;
        case MarkFailure::missing: text = L"파일이 없어져 별점을 적지 못했습니다."; break;
        case MarkFailure::failed: text = L"별점을 적지 못했습니다. 파일은 그대로입니다."; break;
    }
    // Done before the path is appended, so a folder or file name holding the same word stays as it
    // is. The loops end because the new word does not contain the one searched for. Both words end
    // in a consonant, so the particles after them stay right.
    if (fact == WrittenFact::turn) {
        // The same reasons, said of the turn.
        for (std::size_t at; (at = text.find(L"별점을")) != std::wstring::npos;) text.replace(at, 3, L"방향을");
        for (std::size_t at; (at = text.find(L"별점")) != std::wstring::npos;) text.replace(at, 2, L"방향");
        if (kind == MarkFailure::no_road) text += L" 그림을 다시 부호화하지 않으므로 돌린 방향은 저장하지 않습니다.";
    }
    text += L"\n\n";
    text += full_path;
    // A code of 0 means there is no HRESULT to tell, and its line is left out; error_text would
    // print it regardless.
    if (code != 0) text += L"\n\n오류 코드: " + hresult_hex(code);
    return text;
}

}  // namespace lx::core
