/*
 * Tests a proposed name rule by rule and returns the first problem found, as one name can break
 * several rules at once; a separate function finds where the extension starts. Only the text is
 * looked at, and letter folding is limited to ASCII, so the locale plays no part.
 */
#include "lx/core/files/new_name.h"

#include <array>

namespace lx::core {
namespace {

bool bad_character(wchar_t c) {
    if (c < 0x20) return true;
    switch (c) {
        case L'\\':
        case L'/':
        case L':':
        case L'*':
        case L'?':
        case L'"':
        case L'<':
        case L'>':
        case L'|': return true;
        default: return false;
    }
}

wchar_t ascii_upper(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

// Only text is folded, so upper must already be in capitals or its letters could never match.
bool same_ascii_letters(std::wstring_view text, std::wstring_view upper) {
    if (text.size() != upper.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (ascii_upper(text[i]) != upper[i]) return false;
    }
    return true;
}

// The system takes the part before the first dot, its trailing spaces left out, as the device
// name: "nul.txt", "NUL.tar.gz" and "con .jpg" all name a device. The superscript digits count
// as digits for COM and LPT.
bool names_device(std::wstring_view name) {
    std::wstring_view base = name.substr(0, name.find(L'.'));
    while (!base.empty() && base.back() == L' ') base.remove_suffix(1);
    static constexpr std::array<std::wstring_view, 4> plain = {L"CON", L"PRN", L"AUX", L"NUL"};
    for (const std::wstring_view device : plain) {
        if (same_ascii_letters(base, device)) return true;
    }
    // The exact length makes base[3] valid below and lets longer names through: COM1 is a device,
    // COM10 is not.
    if (base.size() != 4) return false;
    const std::wstring_view prefix = base.substr(0, 3);
    if (!same_ascii_letters(prefix, L"COM") && !same_ascii_letters(prefix, L"LPT")) return false;
    const wchar_t digit = base[3];
    return (digit >= L'1' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' || digit == L'\u00B3';
}

}  // namespace

NameProblem check_new_name(std::wstring_view name) {
    // This must come first: it guarantees a last character for the name.back() calls below, and a
    // name of spaces alone is reported as empty rather than as ending in a space.
    if (name.find_first_not_of(L' ') == std::wstring_view::npos) return NameProblem::empty;
    for (const wchar_t c : name) {
        if (bad_character(c)) return NameProblem::bad_character;
    }
    if (name.back() == L'.' || name.back() == L' ') return NameProblem::trailing_dot_or_space;
    if (names_device(name)) return NameProblem::reserved_device;
    if (name.size() > longest_name) return NameProblem::too_long;
    return NameProblem::none;
}

std::size_t name_stem_length(std::wstring_view name) {
    // Only the last dot counts: archive.tar.gz gives 11, leaving .gz out.
    const std::size_t dot = name.rfind(L'.');
    if (dot == std::wstring_view::npos || dot == 0) return name.size();
    return dot;
}

}  // namespace lx::core
