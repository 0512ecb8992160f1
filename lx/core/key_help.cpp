#include "lx/core/key_help.h"

#include <array>

#include "lx/core/key_commands.h"
#include "lx/core/window_title.h"

namespace lx::core {
namespace {

constexpr std::array<KeyHelpRow, 30> kRows = {{
    {L"←, PageUp, 휠 위로", L"이전 사진", command_previous},
    {L"→, PageDown, 휠 아래로", L"다음 사진", command_next},
    {L"Home", L"폴더의 처음", command_first},
    {L"End", L"폴더의 마지막", command_last},
    {L"Ctrl+PageUp", L"여러 장이 든 파일의 이전 장", command_previous_page},
    {L"Ctrl+PageDown", L"여러 장이 든 파일의 다음 장", command_next_page},
    {L"Ctrl+휠", L"커서가 있는 자리를 기준으로 확대·축소", command_none},
    {L"+", L"확대", command_zoom_in},
    {L"-", L"축소", command_zoom_out},
    {L"0", L"화면 맞춤으로 되돌린다", command_fit},
    {L"1", L"원본 크기(1:1)", command_actual_size},
    {L"확대한 상태의 ←", L"왼쪽으로 이동", command_pan_left},
    {L"확대한 상태의 →", L"오른쪽으로 이동", command_pan_right},
    {L"확대한 상태의 ↑", L"위로 이동", command_pan_up},
    {L"확대한 상태의 ↓", L"아래로 이동", command_pan_down},
    {L"마우스로 끌기", L"확대한 상태에서 이동", command_none},
    {L"F11, Enter, 두 번 누르기, 휠 버튼", L"전체 화면", command_toggle_fullscreen},
    {L"전체 화면에서 Esc", L"창으로 돌아온다", command_leave_fullscreen},
    {L"창 상태에서 Esc", L"종료", command_quit},
    {L"Space", L"슬라이드쇼", command_toggle_slideshow},
    {L"I", L"사진 정보를 켜고 끈다", command_toggle_info},
    {L"R", L"시계 방향 90도 회전 (파일은 그대로)", command_rotate_clockwise},
    {L"Shift+R", L"반대 방향 90도 회전", command_rotate_counter_clockwise},
    {L"P", L"애니메이션을 멈추거나 다시 재생", command_toggle_animation},
    {L"Ctrl+O", L"사진을 연다", command_open},
    {L"Delete", L"휴지통으로 옮긴다", command_delete},
    {L"Ctrl+C", L"사진과 파일을 복사한다", command_copy},
    {L"Ctrl+Shift+C", L"파일 경로를 복사한다", command_copy_path},
    {L"Ctrl+E", L"파일이 있는 폴더를 연다", command_show_in_folder},
    {L"Tab", L"이 사용법을 보이고 거둔다", command_toggle_help},
}};

}  // namespace

// The span stays valid for the whole run, since kRows has static storage.
std::span<const KeyHelpRow> key_help_rows() { return kRows; }

std::wstring_view key_text_of(std::int32_t command) {
    if (command == command_none) return {};
    for (const KeyHelpRow& row : kRows) {
        if (row.command == command) return row.key;
    }
    return {};
}

std::vector<std::wstring> build_help_lines() {
    std::vector<std::wstring> lines;
    // Room for the heading, the arrow note and the version line besides the rows.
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
