#include "lx/core/files/free_name.h"

#include "lx/core/files/file_list.h"
#include "lx/core/files/path_helpers.h"

namespace lx::core {
namespace {

// The extension starts at the last dot, unless that dot opens the name (".hidden" has none).
std::size_t extension_start(std::wstring_view name) {
    const std::size_t dot = name.rfind(L'.');
    return dot == std::wstring_view::npos || dot == 0 ? name.size() : dot;
}

// The stem without a trailing " (k)", and k; k is 0 when there is none.
std::wstring_view strip_number(std::wstring_view stem, std::int32_t& k) {
    k = 0;
    if (stem.size() < 4 || stem.back() != L')') return stem;
    const std::size_t open = stem.rfind(L" (");
    if (open == std::wstring_view::npos || open + 2 >= stem.size() - 1) return stem;
    std::int64_t value = 0;
    for (std::size_t i = open + 2; i + 1 < stem.size(); ++i) {
        const wchar_t c = stem[i];
        if (c < L'0' || c > L'9' || value > 100000000) return stem;
        value = value * 10 + (c - L'0');
    }
    if (value < 2) return stem;  // "(0)" and "(1)" are a part of the name, not a count
    k = static_cast<std::int32_t>(value);
    return stem.substr(0, open);
}

std::wstring_view without_separator(std::wstring_view folder) {
    while (folder.size() > 1 && (folder.back() == L'\\' || folder.back() == L'/')) folder.remove_suffix(1);
    return folder;
}

}  // namespace

std::wstring numbered_name(std::wstring_view name, std::int32_t n) {
    const std::size_t ext = extension_start(name);
    std::int32_t k = 0;
    const std::wstring_view base = strip_number(name.substr(0, ext), k);
    std::wstring out(base);
    out += L" (" + std::to_wstring(k >= 2 ? k + n - 1 : n) + L")";
    out += name.substr(ext);
    return out;
}

std::optional<std::wstring> free_name(std::wstring_view name, const std::function<bool(const std::wstring&)>& taken,
                                      std::int32_t tries) {
    if (tries <= 0) return std::nullopt;
    std::wstring candidate(name);
    if (!taken(candidate)) return candidate;
    for (std::int32_t n = 2; n <= tries; ++n) {
        candidate = numbered_name(name, n);
        if (!taken(candidate)) return candidate;
    }
    return std::nullopt;
}

bool same_folder(std::wstring_view a, std::wstring_view b) {
    return same_file_name(without_separator(a), without_separator(b));
}

std::int32_t find_recycled(const std::vector<BinItem>& items, std::wstring_view path) {
    const std::wstring folder = parent_folder(path);
    const std::wstring name = file_name(path);
    const std::wstring_view stem = std::wstring_view(name).substr(0, extension_start(name));
    std::int32_t best = -1;
    int best_fit = 0;  // 2: the full name, 1: the name without its extension
    for (std::size_t i = 0; i < items.size(); ++i) {
        const BinItem& item = items[i];
        if (!same_folder(item.folder, folder)) continue;
        const int fit = same_file_name(item.name, name) ? 2 : (stem != name && same_file_name(item.name, stem)) ? 1 : 0;
        if (fit == 0 || fit < best_fit) continue;
        if (best >= 0 && fit == best_fit) {
            const std::optional<double>& held = items[static_cast<std::size_t>(best)].deleted;
            // A known date beats an unknown one; between two unknown ones the later listed wins.
            if (held && (!item.deleted || *item.deleted < *held)) continue;
        }
        best = static_cast<std::int32_t>(i);
        best_fit = fit;
    }
    return best;
}

}  // namespace lx::core
