#pragma once
// The names of the move and copy commands: a file never lands on a name already taken in the
// folder it goes to; it takes the next free "name (2).jpg", "name (3).jpg", as the shell's own
// rename on collision does. And where the recycled copy of a file lies among the Recycle Bin's
// items, by the folder and the name it came from.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lx::core {

// `name` with the number `n` (2 or more) before its extension: a.jpg, 2 → a (2).jpg. A name that
// already ends in a number in brackets counts on from it instead of adding a second one.
std::wstring numbered_name(std::wstring_view name, std::int32_t n);

// `name` when `taken` refuses it, else the first numbered name `taken` refuses, trying at most
// `tries` names in all; none when all were taken.
std::optional<std::wstring> free_name(std::wstring_view name, const std::function<bool(const std::wstring&)>& taken,
                                      std::int32_t tries = 10000);

// The two folders are one for the file system: equal once the letters A to Z are folded and a
// trailing separator is dropped.
bool same_folder(std::wstring_view a, std::wstring_view b);

// One item of the Recycle Bin as the shell describes it.
struct BinItem {
    std::wstring folder;  // where it was deleted from
    std::wstring name;    // its name there; the shell may leave a known extension out
    std::optional<double> deleted;  // when (days, as the shell's dates count), when known
};

// The index of the item that holds the file deleted from `path`: its folder and its full name, else
// its name without the extension (the shell hid it); among several, the newest deletion, and where
// the dates are unknown, the last one listed. −1 when none does.
std::int32_t find_recycled(const std::vector<BinItem>& items, std::wstring_view path);

}  // namespace lx::core
