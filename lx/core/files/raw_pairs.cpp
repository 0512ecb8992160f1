#include "lx/core/files/raw_pairs.h"

#include <unordered_map>

#include "lx/core/files/format_table.h"
#include "lx/core/files/natural_order.h"

namespace lx::core {
namespace {

// The stem as the file system tells names apart: the letters A to Z folded, nothing else.
std::wstring folded_stem(std::wstring_view name) {
    const std::wstring_view stem = name_stem(name);
    std::wstring folded;
    folded.reserve(stem.size());
    for (const wchar_t c : stem) folded.push_back(static_cast<wchar_t>(fold_ascii_case(c)));
    return folded;
}

struct StemMembers {
    std::size_t jpeg = 0;  // index + 1 of the first JPEG; 0: none yet
    std::size_t raw = 0;   // the same for the first RAW
};

}  // namespace

PairRole pair_role(std::wstring_view name) {
    switch (format_family_of(name)) {
        case FormatFamily::jpeg: return PairRole::jpeg;
        case FormatFamily::camera_raw: return PairRole::raw;
        default: return PairRole::none;
    }
}

std::wstring_view name_stem(std::wstring_view name) {
    const std::size_t dot = name.rfind(L'.');
    return dot == std::wstring_view::npos ? name : name.substr(0, dot);
}

std::vector<std::wstring> pair_member_names(std::wstring_view stem) {
    std::vector<std::wstring> names;
    for (const FormatFamily family : {FormatFamily::jpeg, FormatFamily::camera_raw}) {
        for (const wchar_t* const* ext = format_info(family).extensions; *ext != nullptr; ++ext) {
            names.push_back(std::wstring(stem) + L"." + *ext);
        }
    }
    return names;
}

std::vector<ListedFile> join_pairs(std::vector<ListedFile> files) {
    // One pass finds each stem's first JPEG and first RAW (the listing is in natural order); a
    // folder without RAW files is left as it came.
    std::unordered_map<std::wstring, StemMembers> stems;
    bool any_raw = false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const PairRole role = pair_role(files[i].name);
        if (role == PairRole::none) continue;
        StemMembers& members = stems[folded_stem(files[i].name)];
        if (role == PairRole::jpeg && members.jpeg == 0) members.jpeg = i + 1;
        if (role == PairRole::raw && members.raw == 0) {
            members.raw = i + 1;
            any_raw = true;
        }
    }
    if (!any_raw) return files;
    std::vector<bool> joined(files.size(), false);
    for (const auto& [stem, members] : stems) {
        if (members.jpeg == 0 || members.raw == 0) continue;
        ListedFile& jpeg = files[members.jpeg - 1];
        ListedFile& raw = files[members.raw - 1];
        jpeg.companion = std::move(raw.name);
        jpeg.companion_stamp = raw.stamp;
        joined[members.raw - 1] = true;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (joined[i]) continue;
        if (kept != i) files[kept] = std::move(files[i]);
        ++kept;
    }
    files.resize(kept);
    return files;
}

}  // namespace lx::core
