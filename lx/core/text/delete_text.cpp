/*
 * Sorts the HRESULT of a failed move to the Recycle Bin into a kind and words that kind for the
 * user; it also words the question asked before a sweep of the rejects. A code is classified first
 * and the sentence is chosen from the kind, so a new code needs only a case label. The path and
 * the code are added by error_text, shared with the load errors. No state is kept.
 */
#include "lx/core/text/delete_text.h"

#include "lx/core/text/load_error.h"

namespace lx::core {
namespace {

// HRESULT_FROM_WIN32 of the Windows error numbers, and the shell copy engine's own codes for the
// same causes.
constexpr std::uint32_t win32(std::uint32_t error) { return 0x80070000u | error; }
constexpr std::uint32_t error_file_not_found = win32(2);
constexpr std::uint32_t error_path_not_found = win32(3);
constexpr std::uint32_t error_access_denied = win32(5);
constexpr std::uint32_t error_write_protect = win32(19);
constexpr std::uint32_t error_sharing_violation = win32(32);
constexpr std::uint32_t error_lock_violation = win32(33);
constexpr std::uint32_t copyengine_access_denied_src = 0x80270021u;
constexpr std::uint32_t copyengine_path_not_found_src = 0x80270023u;
constexpr std::uint32_t copyengine_sharing_violation_src = 0x80270027u;

}  // namespace

DeleteFailure delete_failure_kind(std::int32_t code) {
    // A failing HRESULT is negative as a signed number, so it is cast to match the unsigned
    // constants. For example win32(32) is 0x80070020, which ends at in_use together with the
    // shell's 0x80270027.
    switch (static_cast<std::uint32_t>(code)) {
        case error_sharing_violation:
        case error_lock_violation:
        case copyengine_sharing_violation_src: return DeleteFailure::in_use;
        case error_access_denied:
        case error_write_protect:
        case copyengine_access_denied_src: return DeleteFailure::denied;
        case error_file_not_found:
        case error_path_not_found:
        case copyengine_path_not_found_src: return DeleteFailure::missing;
        case static_cast<std::uint32_t>(delete_still_reading): return DeleteFailure::still_reading;
        default: return DeleteFailure::failed;
    }
}

std::wstring delete_failure_text(std::wstring_view full_path, std::int32_t code) {
    std::wstring text;
    // There is no default: a kind added to the enum without a case here would leave the reason
    // empty above the path.
    switch (delete_failure_kind(code)) {
        case DeleteFailure::in_use:
            text = L"다른 프로그램이 이 파일을 쓰고 있어 휴지통으로 옮기지 못했습니다. 그 프로그램을 닫고 다시 해 보십시오.";
            break;
        case DeleteFailure::denied:
            text = L"이 파일을 지울 권한이 없어 휴지통으로 옮기지 못했습니다.";
            break;
        case DeleteFailure::missing:
            text = L"파일이 이미 없어 휴지통으로 옮기지 못했습니다.";
            break;
        case DeleteFailure::failed:
            text = L"휴지통으로 옮기지 못했습니다.";
            break;
        case DeleteFailure::still_reading:
            text = L"아직 이 사진을 읽는 중이라 휴지통으로 옮기지 못했습니다. 잠시 뒤에 다시 해 보십시오.";
            break;
    }
    return error_text(text, full_path, code);
}

std::wstring sweep_question(std::size_t pictures, std::size_t files) {
    std::wstring text = L"거부 표시한 사진 " + std::to_wstring(pictures) + L"장을 휴지통으로 옮길까요?";
    // The number of files is told only when it differs: 3 pictures in 5 files get the bracket, 3
    // in 3 do not.
    if (files != pictures) text += L" (파일 " + std::to_wstring(files) + L" 개)";
    return text;
}

std::wstring no_rejects_note() { return L"거부 표시한 사진이 없음"; }

}  // namespace lx::core
