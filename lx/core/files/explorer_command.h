#pragma once
// The system's file browser asked to show one file selected in its folder: the program by its
// full path in the Windows folder (a bare name would be looked for in the current directory and
// along the search path first, where any explorer.exe could stand), and its select argument.

#include <string>
#include <string_view>

namespace lx::core {

struct ExplorerCommand {
    std::wstring program;    // empty: the Windows folder is not known, nothing is to be started
    std::wstring arguments;
};

ExplorerCommand explorer_select_command(std::wstring_view windows_folder, std::wstring_view path);

}  // namespace lx::core
