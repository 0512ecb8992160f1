#pragma once
// The usage text: an optional problem line, the synopsis, the option table and the controls.

#include <span>
#include <string>
#include <string_view>

namespace lx::app {

struct OptionHelpRow {
    std::wstring_view name;
    std::wstring_view placeholder;  // empty when the option takes no argument
    std::wstring_view help;
};

// The 35 options in the order the usage text lists them.
std::span<const OptionHelpRow> option_help_rows();

// With a non-empty `problem` the text starts with a line naming it.
std::wstring usage_text(std::wstring_view problem);

}  // namespace lx::app
