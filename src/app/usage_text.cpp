/*
 * Builds the help text: an optional problem line, the synopsis, the option table and, last, the
 * key controls from controls_text. One constant table serves both the row accessor and the printed
 * text. The layout walks that table twice, first to find the widest left column and then to write
 * each row padded to it, so the help column lines up whatever the option names are. Widths come
 * from display_width rather than from string lengths, because placeholders can hold Korean text.
 */
#include "src/app/usage_text.h"

#include <algorithm>
#include <array>

#include "src/app/display_width.h"
#include "src/app/key_help.h"

namespace lx::app {
namespace {

// Rows are printed in this order. The array's size is part of its type: a row beyond it does not
// compile, while a size larger than the rows given leaves empty ones that would print as blank
// lines.
constexpr std::array<OptionHelpRow, 36> kRows = {{
    {L"--help", L"", L"사용법을 보여주고 끝낸다"},
    {L"--timing", L"", L"시작 경로의 구간별 시간을 출력한다"},
    {L"--timing-csv", L"<경로>", L"시작 시간을 CSV 파일에 한 줄 덧붙인다"},
    {L"--transition-csv", L"<경로>", L"전환 시간을 CSV 파일에 덧붙인다"},
    {L"--frame-stats", L"", L"확대·이동 프레임 시간을 함께 출력한다"},
    {L"--summarize", L"<경로>", L"쌓아 둔 측정 CSV 를 읽어 표와 판정을 내고 끝낸다"},
    {L"--timing-mode", L"warm|cold", L"요약할 시작 시간을 무엇과 견줄지 (기본 warm 100 ms)"},
    {L"--system-info", L"", L"측정 조건이 되는 시스템 정보를 보여주고 끝낸다"},
    {L"--codec-info", L"", L"이 PC 에서 열 수 있는 형식을 보여주고 끝낸다"},
    {L"--self-check", L"[경로]", L"폴더의 파일을 하나씩 열어 보고 확인 보고서를 낸다"},
    {L"--keys", L"", L"조작 방법을 보여주고 끝낸다"},
    {L"--deps", L"", L"무엇에 기대는지와 배포 크기를 보여주고 끝낸다"},
    {L"--exit-after-first-frame", L"", L"첫 화면을 그린 직후 종료한다"},
    {L"--idle-cpu", L"<초>", L"그만큼 가만히 두고 유휴 CPU 를 재고 끝낸다"},
    {L"--memory", L"", L"창을 닫은 뒤 쓴 메모리를 보고한다"},
    {L"--render", L"gdi|hardware|software", L"GDI 로 그릴지, Direct2D 로 그래픽 장치나 CPU 에서 그릴지 (기본 software, Wine 에서는 gdi)"},
    {L"--decode", L"full|fit", L"원본 해상도로 풀지 화면 크기까지만 풀지 (기본 fit)"},
    {L"--downscale", L"quality|fast", L"줄이는 일을 디코딩 단계에서 끝낼지 (기본 quality)"},
    {L"--zoom-filter", L"nearest|linear", L"확대할 때 픽셀을 그대로 보일지 (기본 nearest)"},
    {L"--color", L"off|on|always", L"색 관리 범위 (기본 on: 프로파일이 붙은 사진만)"},
    {L"--precision", L"auto|8bit", L"8bit 를 넘는 원본의 계조를 지킬지 (기본 auto)"},
    {L"--clear", L"always|auto", L"덮을 때 배경 지우기를 건너뛸지 (기본 always)"},
    {L"--vsync", L"on|off", L"화면 갱신을 기다렸다 표시할지 (기본 on, 측정용 off)"},
    {L"--cache-mb", L"<수>", L"디코딩 결과 캐시 상한(MB, 기본 128)"},
    {L"--prefetch", L"<수>", L"이동 방향으로 미리 읽을 장 수 (기본 2)"},
    {L"--slideshow-ms", L"<수>", L"그 간격으로 슬라이드쇼를 시작한다"},
    {L"--auto-advance", L"<수>", L"그만큼 자동으로 넘긴 뒤 종료한다 (측정용)"},
    {L"--fullscreen", L"", L"전체 화면으로 시작한다"},
    {L"--info", L"", L"사진 정보를 겹쳐 보이며 시작한다"},
    {L"--move-target", L"<폴더>", L"M 으로 옮기고 Shift+M 으로 복사할 폴더 (설정 파일에 남는다)"},
    {L"--no-settings", L"", L"실행 파일 옆의 설정 파일을 읽고 쓰지 않는다"},
    {L"--legacy-dpi", L"", L"화면 배율을 옛 방식으로 알아본다 (물러남 경로)"},
    {L"--register", L"", L"파일 연결과 프로그램 목록에 등록하고 끝낸다"},
    {L"--unregister", L"", L"등록한 것을 전부 되돌리고 끝낸다"},
    {L"--install", L"", L"자기를 사용자 폴더에 설치하고 등록한 뒤 [기본 앱] 을 연다"},
    {L"--uninstall", L"", L"설치한 것(등록·바로 가기·파일)을 전부 되짚어 지운다"},
}};

// Both passes of usage_text call this, so the string that is measured is the string that is
// printed.
std::wstring left_column(const OptionHelpRow& row) {
    std::wstring column(row.name);
    if (!row.placeholder.empty()) {
        column += L" ";
        column += row.placeholder;
    }
    return column;
}

}  // namespace

// The span and the views inside it refer to static data, so a caller may keep them for the whole
// run.
std::span<const OptionHelpRow> option_help_rows() { return kRows; }

std::wstring usage_text(std::wstring_view problem) {
    std::wstring text;
    if (!problem.empty()) {
        // The same prefix stands before every kind of problem, a rejected value included.
        text += L"알 수 없는 옵션: ";
        text += problem;
        text += L"\n\n";
    }
    text += L"사용법\n  vesk.exe [옵션] <이미지 경로 또는 폴더>\n\n옵션\n";

    std::size_t column_width = 0;
    for (const OptionHelpRow& row : kRows) {
        column_width = std::max(column_width, display_width(left_column(row)));
    }
    for (const OptionHelpRow& row : kRows) {
        const std::wstring column = left_column(row);
        text += L"  ";
        text += column;
        // The subtraction is unsigned but cannot wrap, since column_width is the maximum over
        // these same strings. With a widest column of 30, a 6-wide "--help" gets 30 - 6 + 3 = 27
        // spaces, and the widest row keeps the gap of 3.
        text.append(column_width - display_width(column) + 3, L' ');
        text += row.help;
        text += L"\n";
    }
    text += L"\n";
    text += controls_text();
    return text;
}

}  // namespace lx::app
