/*
 * Makes the single line shown while a picture loads, and no line when the path yields no file
 * name.
 */
#include "lx/core/text/opening_text.h"

#include "lx/core/files/path_helpers.h"
#include "lx/core/text/info_text.h"

namespace lx::core {

std::vector<std::wstring> opening_message_lines(std::wstring_view path) {
    const std::wstring name = file_name(path);
    if (name.empty()) return {};
    return {std::wstring(loading_text) + L": " + name};
}

}  // namespace lx::core
