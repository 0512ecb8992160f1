/*
 * Builds the command as two strings and starts nothing itself.
 */
#include "lx/core/files/explorer_command.h"

#include "lx/core/files/path_helpers.h"

namespace lx::core {

ExplorerCommand explorer_select_command(std::wstring_view windows_folder, std::wstring_view path) {
    if (windows_folder.empty()) return {};
    ExplorerCommand command;
    command.program = join_path(windows_folder, L"explorer.exe");
    // Quoted so that spaces or commas in the path do not split it.
    command.arguments = L"/select,\"" + std::wstring(path) + L"\"";
    return command;
}

}  // namespace lx::core
