#include "lx/core/files/raw_pairs.h"

#include <algorithm>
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

namespace {

// Whether `ext` is one of the family's extensions, letters compared without case; no allocation,
// since every name of a folder is asked.
bool has_extension_of(std::wstring_view ext, FormatFamily family) {
    for (const wchar_t* const* listed = format_info(family).extensions; *listed != nullptr; ++listed) {
        const std::wstring_view want(*listed);
        if (want.size() == ext.size() &&
            std::equal(ext.begin(), ext.end(), want.begin(), [](wchar_t a, wchar_t b) { return fold_ascii_case(a) == b; }))
            return true;
    }
    return false;
}

}  // namespace

PairRole pair_role(std::wstring_view name) {
    const std::size_t dot = name.find_last_of(L"./\\");
    if (dot == std::wstring_view::npos || name[dot] != L'.') return PairRole::none;
    const std::wstring_view ext = name.substr(dot + 1);
    if (has_extension_of(ext, FormatFamily::jpeg)) return PairRole::jpeg;
    if (has_extension_of(ext, FormatFamily::camera_raw)) return PairRole::raw;
    return PairRole::none;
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
    // The stems of the RAW files first: a folder without any is left as it came, at the cost of a
    // look at each name's extension. The listing is in natural order, so the first file met of a
    // role is the first of its stem.
    std::unordered_map<std::wstring, StemMembers> stems;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (pair_role(files[i].name) != PairRole::raw) continue;
        StemMembers& members = stems[folded_stem(files[i].name)];
        if (members.raw == 0) members.raw = i + 1;
    }
    if (stems.empty()) return files;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (pair_role(files[i].name) != PairRole::jpeg) continue;
        const auto found = stems.find(folded_stem(files[i].name));
        if (found != stems.end() && found->second.jpeg == 0) found->second.jpeg = i + 1;
    }
    std::vector<bool> joined(files.size(), false);
    for (const auto& [stem, members] : stems) {
        if (members.jpeg == 0) continue;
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
