#include "src/app/report_title.h"

#include <array>
#include <string_view>

namespace lx::app {
namespace {

constexpr std::wstring_view kProgramName = L"뵹 Vesk";

constexpr std::array<std::wstring_view, 15> kReportNames = {
    L"사용법",          // 0 usage
    L"시스템 정보",     // 1 system information
    L"조작 방법",       // 2 controls
    L"실행 파일 조사",  // 3 the executable examined
    L"자기 확인",       // 4 self-check
    L"코덱 조사",       // 5 codecs examined
    L"등록",            // 6 registration
    L"되돌리기",        // 7 undoing the registration
    L"시작 시간",       // 8 start-up time
    L"측정 요약",       // 9 measurement summary
    L"유휴 CPU",        // 10 idle CPU
    L"메모리",          // 11 memory
    L"전환·프레임 시간",  // 12 transition and frame time
    L"설치",            // 13 install
    L"제거",            // 14 uninstall
};

}  // namespace

const std::wstring& report_title(int index) {
    // Function-local statics are initialised once even when several threads arrive together.
    static const std::wstring fallback(kProgramName);
    static const std::array<std::wstring, kReportNames.size()> captions = [] {
        std::array<std::wstring, kReportNames.size()> built;
        for (std::size_t i = 0; i < kReportNames.size(); ++i) {
            built[i] = std::wstring(kProgramName) + L" " + std::wstring(kReportNames[i]);
        }
        return built;
    }();
    if (index < 0 || index >= static_cast<int>(captions.size())) return fallback;
    return captions[static_cast<std::size_t>(index)];
}

}  // namespace lx::app
