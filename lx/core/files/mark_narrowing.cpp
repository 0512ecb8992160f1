/*
 * Commands become a Narrowing, passes judges one mark against it, and narrowed_indices gathers the
 * positions that pass into an ascending list. The step, end and position functions then
 * binary-search that list, so it must stay sorted. narrowed_end_delta has to mirror how
 * narrowed_step counts from an entry outside the list, since its result is meant to be passed
 * there. No state is kept between calls.
 */
#include "lx/core/files/mark_narrowing.h"

#include <algorithm>

#include "lx/core/input/key_commands.h"

namespace lx::core {

std::optional<Narrowing> narrowing_of_command(std::int32_t command) {
    if (command == command_narrow_all) return Narrowing{};
    if (command == command_narrow_not_rejected) return Narrowing{Narrowing::Kind::not_rejected, 0};
    // The arithmetic relies on the five star ids being consecutive, as the distance from the first
    // gives the star count: command_narrow_1 + 2 asks for 3 stars.
    if (command >= command_narrow_1 && command <= command_narrow_5)
        return Narrowing{Narrowing::Kind::stars, command - command_narrow_1 + 1};
    return std::nullopt;
}

bool passes(const Narrowing& narrowing, std::optional<PictureMark> mark) {
    const PictureMark known = mark.value_or(PictureMark{});
    switch (narrowing.kind) {
        case Narrowing::Kind::all: return true;
        case Narrowing::Kind::stars: return known.value >= narrowing.stars;
        case Narrowing::Kind::not_rejected: return !known.rejected();
    }
    return true;
}

std::vector<std::int32_t> narrowed_indices(const Narrowing& narrowing,
                                           const std::vector<std::optional<PictureMark>>& marks) {
    std::vector<std::int32_t> indices;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (passes(narrowing, marks[i])) indices.push_back(static_cast<std::int32_t>(i));
    }
    return indices;
}

std::optional<std::int32_t> narrowed_step(const std::vector<std::int32_t>& indices, std::int32_t current,
                                          std::int64_t delta, bool wrap) {
    if (indices.empty() || delta == 0) return std::nullopt;
    const auto n = static_cast<std::int64_t>(indices.size());
    // For {2, 5, 9} and current 6, place is 2, the slot 6 would take; one step forwards gives
    // target 2 (entry 9) and one step back target 1 (entry 5).
    const auto at = std::lower_bound(indices.begin(), indices.end(), current);
    const std::int64_t place = at - indices.begin();
    const bool inside = at != indices.end() && *at == current;
    // From outside, the first step forwards is the entry that follows the gap, the first backwards
    // the one before it.
    std::int64_t target = inside || delta < 0 ? place + delta : place + delta - 1;
    if (target < 0 || target >= n) {
        if (!wrap) return std::nullopt;
        // The second + n is for negative targets, whose remainder is zero or negative in C++: with
        // n = 3, -4 becomes -1 and then 2.
        target = ((target % n) + n) % n;
    }
    const std::int32_t index = indices[static_cast<std::size_t>(target)];
    if (index == current) return std::nullopt;
    return index;
}

std::int64_t narrowed_end_delta(const std::vector<std::int32_t>& indices, std::int32_t current, bool last) {
    if (indices.empty()) return 0;
    const auto n = static_cast<std::int64_t>(indices.size());
    const auto at = std::lower_bound(indices.begin(), indices.end(), current);
    const std::int64_t place = at - indices.begin();
    const bool inside = at != indices.end() && *at == current;
    if (inside) return last ? n - 1 - place : -place;
    // Outside: forwards the first step is the entry after the gap, backwards the one before it.
    if (last) return place == n ? -1 : n - place;
    // In front of the first entry place is 0, so -place would mean no step at all; 1 makes
    // narrowed_step land on target 0.
    return place == 0 ? 1 : -place;
}

std::int32_t narrowed_position(const std::vector<std::int32_t>& indices, std::int32_t index) {
    const auto at = std::lower_bound(indices.begin(), indices.end(), index);
    if (at == indices.end() || *at != index) return 0;
    return static_cast<std::int32_t>(at - indices.begin()) + 1;
}

std::wstring narrowing_text(const Narrowing& narrowing) {
    switch (narrowing.kind) {
        case Narrowing::Kind::all: return {};
        case Narrowing::Kind::stars: return L"★" + std::to_wstring(narrowing.stars) + L" 이상";
        case Narrowing::Kind::not_rejected: return L"거부 제외";
    }
    return {};
}

}  // namespace lx::core
