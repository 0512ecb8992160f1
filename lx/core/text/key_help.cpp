/*
 * Holds the table of keys and builds the help panel's text from it. The table is the one source
 * for the panel and for callers of key_help_rows, so a changed key is edited in one place. The
 * order of the rows is the order on screen, and the table is constant, with no state beside it.
 */
#include "lx/core/text/key_help.h"

#include <array>

#include "lx/core/text/window_title.h"

namespace lx::core {
namespace {

// The size is written out and must follow the rows: one row too many does not compile, while one
// too few compiles and leaves an empty row at the end, which the panel would show as a lone tab.
constexpr std::array<KeyHelpRow, 48> kRows = {{
    {L"←, PageUp, 휠 위로", L"이전 사진"},
    {L"→, PageDown, 휠 아래로", L"다음 사진"},
    {L"Home", L"폴더의 처음"},
    {L"End", L"폴더의 마지막"},
    {L"Ctrl+PageUp", L"여러 장이 든 파일의 이전 장"},
    {L"Ctrl+PageDown", L"여러 장이 든 파일의 다음 장"},
    {L"Ctrl+휠", L"커서가 있는 자리를 기준으로 확대·축소"},
    {L"+", L"확대"},
    {L"-", L"축소"},
    {L"0", L"화면 맞춤으로 되돌린다"},
    {L"1", L"원본 크기(1:1)"},
    {L"L", L"보기 유지: 넘겨도 배율과 위치를 그대로 둔다"},
    {L"확대한 상태의 ←", L"왼쪽으로 이동"},
    {L"확대한 상태의 →", L"오른쪽으로 이동"},
    {L"확대한 상태의 ↑", L"위로 이동"},
    {L"확대한 상태의 ↓", L"아래로 이동"},
    {L"마우스로 끌기", L"확대한 상태에서 이동"},
    {L"마우스 오른쪽 단추", L"명령 메뉴"},
    {L"F11, Enter, 두 번 누르기, 휠 버튼", L"전체 화면"},
    {L"전체 화면에서 Esc", L"창으로 돌아온다"},
    {L"창 상태에서 Esc", L"종료"},
    {L"Space", L"슬라이드쇼"},
    {L"I", L"사진 정보를 켜고 끈다"},
    {L"R", L"시계 방향 90도 회전 (파일은 그대로)"},
    {L"Shift+R", L"반대 방향 90도 회전"},
    {L"P", L"애니메이션을 멈추거나 다시 재생"},
    {L"Ctrl+O", L"사진을 연다"},
    {L"Delete", L"휴지통으로 옮긴다"},
    {L"Ctrl+Delete", L"거부 표시한 사진을 모두 휴지통으로 옮긴다"},
    {L"Ctrl+C", L"사진과 파일을 복사한다"},
    {L"Ctrl+Shift+C", L"파일 경로를 복사한다"},
    {L"Ctrl+E", L"파일이 있는 폴더를 연다"},
    {L"M, Shift+M, Ctrl+M", L"정한 폴더로 옮긴다, 복사한다, 그 폴더를 정한다"},
    {L"Ctrl+Z", L"지우기·옮기기·복사·별점을 한 단계씩 되돌린다"},
    {L"F2", L"파일 이름을 바꾼다"},
    {L"W", L"휠로 넘길지 확대·축소할지 바꾼다 (Ctrl+휠은 다른 쪽)"},
    {L"B", L"배경을 바꾼다: 어둡게, 밝게, 체크무늬"},
    {L"Z", L"창보다 작은 사진을 창에 맞게 키울지 바꾼다"},
    {L"Ctrl+1…5", L"별점을 파일에 적는다"},
    {L"Ctrl+0", L"별점을 지운다"},
    {L"X", L"거부 표시를 켜고 끈다"},
    {L"Shift+1…5", L"별점이 그만큼 이상인 사진만 본다"},
    {L"Shift+X", L"거부 표시한 사진을 빼고 본다"},
    {L"Shift+0", L"폴더의 모든 사진을 다시 본다"},
    {L"Ctrl+S", L"돌린 방향을 파일에 적는다"},
    {L"Tab", L"이 사용법을 보이고 거둔다"},
    {L"S, Shift+S", L"다음 정렬 순서, 거꾸로 정렬"},
    {L"Ctrl+←, Ctrl+→", L"이전·다음 폴더의 첫 사진"},
}};

}  // namespace

// The span and the views in its rows point at constant static data, so they stay valid for the
// whole run.
std::span<const KeyHelpRow> key_help_rows() { return kRows; }

std::vector<std::wstring> build_help_lines() {
    std::vector<std::wstring> lines;
    // Three more than the rows: the heading, the note on the arrow keys and the version line, 51
    // lines for 48 rows.
    lines.reserve(kRows.size() + 3);
    lines.emplace_back(L"사용법 (Tab 또는 Esc 로 닫는다)");
    for (const KeyHelpRow& row : kRows) {
        std::wstring line(row.key);
        line += L'\t';
        line += row.action;
        lines.push_back(std::move(line));
    }
    lines.emplace_back(L"방향키는 화면에 다 들어와 있으면 넘기고, 확대해 넘치면 이동한다.");
    lines.push_back(lx::core::build_version_line());
    return lines;
}

}  // namespace lx::core
