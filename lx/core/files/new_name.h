#pragma once
// The rules a new name for a file must keep before the file system is asked: what Windows refuses
// in a file name (reserved characters, control characters, a trailing dot or space, the names of
// devices with or without an extension, a name longer than a path component may be), and which
// part of a name the rename box selects at first (the name without its extension). Whether the
// name is taken is the file system's to say.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lx::core {

enum class NameProblem : std::int32_t {
    none = 0,
    empty,              // nothing, or only spaces
    bad_character,      // \ / : * ? " < > | or a control character
    trailing_dot_or_space,
    reserved_device,    // CON, PRN, AUX, NUL, COM1…9, LPT1…9, alone or before an extension
    too_long,           // more than 255 UTF-16 units
};

inline constexpr std::size_t longest_name = 255;

NameProblem check_new_name(std::wstring_view name);

// How many characters from the start the rename box selects: the name up to its last dot, or the
// whole name when it has no extension (no dot, or only a leading one, as in ".hidden").
std::size_t name_stem_length(std::wstring_view name);

}  // namespace lx::core
