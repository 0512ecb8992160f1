#pragma once
// The words of renaming the picture on screen: the line beside the rename box that says why a
// name is refused or why the rename failed. One line each, so that it fits beside the box; the
// box stays up and the file keeps its name. Error numbers are the Windows ones, spelled out so the
// texts build and are tested anywhere.

#include <cstdint>
#include <string>
#include <string_view>

#include "lx/core/files/new_name.h"

namespace lx::core {

// What the rename box is headed with.
inline constexpr std::wstring_view rename_heading = L"새 이름 (Enter 바꾸기, Esc 그만두기)";

// Why a name the rules refuse cannot be taken; empty for NameProblem::none.
std::wstring rename_problem_text(NameProblem problem);

// Another file of the folder has the name already.
inline constexpr std::wstring_view rename_taken_text = L"같은 이름의 파일이 이미 있습니다.";

// Why the file system or the shell did not rename the file (an HRESULT).
std::wstring rename_failure_text(std::int32_t code);

}  // namespace lx::core
