/*
 * Turns a refused name or a failed rename into one line of text. A name clash is recognised by its
 * codes and has its own words; other failures are sorted by delete_failure_kind, and their line
 * ends with the code in hexadecimal.
 */
#include "lx/core/text/rename_text.h"

#include "lx/core/text/delete_text.h"
#include "lx/core/text/load_error.h"

namespace lx::core {
namespace {

// Puts a Win32 error number into the low 16 bits of a failure HRESULT: 80 becomes 0x80070050. The
// number must fit in those bits.
constexpr std::uint32_t win32(std::uint32_t error) { return 0x80070000u | error; }
constexpr std::uint32_t error_file_exists = win32(80);
constexpr std::uint32_t error_already_exists = win32(183);
constexpr std::uint32_t copyengine_already_exists = 0x8027000Bu;  // COPYENGINE_E_ALREADY_EXISTS

}  // namespace

std::wstring rename_problem_text(NameProblem problem) {
    switch (problem) {
        case NameProblem::none: return {};
        case NameProblem::empty: return L"이름이 비어 있습니다.";
        case NameProblem::bad_character: return L"이름에 \\ / : * ? \" < > | 와 제어 문자는 쓸 수 없습니다.";
        case NameProblem::trailing_dot_or_space: return L"이름은 점이나 빈칸으로 끝날 수 없습니다.";
        case NameProblem::reserved_device: return L"CON, PRN, AUX, NUL, COM1~9, LPT1~9 는 장치 이름이라 쓸 수 없습니다.";
        case NameProblem::too_long: return L"이름이 너무 깁니다 (255자까지).";
    }
    // Reached only by a value outside the enumeration. With no default case, a compiler can warn
    // about a new enumerator left out above.
    return {};
}

std::wstring rename_failure_text(std::int32_t code) {
    // A failure HRESULT is negative when signed; the cast keeps its bits, so that it can be
    // compared with the unsigned constants.
    const auto unsigned_code = static_cast<std::uint32_t>(code);
    // A clash can be reported under any of these three codes. Its text goes out without the code.
    if (unsigned_code == error_file_exists || unsigned_code == error_already_exists ||
        unsigned_code == copyengine_already_exists)
        return std::wstring(rename_taken_text);
    std::wstring text;
    switch (delete_failure_kind(code)) {
        case DeleteFailure::in_use:
            text = L"다른 프로그램이 이 파일을 쓰고 있어 이름을 바꾸지 못했습니다.";
            break;
        case DeleteFailure::denied:
            text = L"이 파일의 이름을 바꿀 권한이 없습니다.";
            break;
        case DeleteFailure::missing:
            text = L"파일이 이미 없어 이름을 바꾸지 못했습니다.";
            break;
        case DeleteFailure::still_reading:
            text = L"아직 이 사진을 읽는 중이라 이름을 바꾸지 못했습니다. 잠시 뒤에 다시 해 보십시오.";
            break;
        case DeleteFailure::failed:
            text = L"이름을 바꾸지 못했습니다.";
            break;
    }
    text += L" (";
    text += hresult_hex(code);
    text += L")";
    return text;
}

}  // namespace lx::core
