#pragma once
// Narrowing the folder by the pictures' marks: all of them, only those rated at least N stars, or
// all but the rejects. A rule over the list's entries and the marks known of them, nothing more:
// the controller asks which entries are in, where a flip lands among them and what the title says.
//
// A mark not read yet counts as none: a picture waits outside a star filter until its mark comes,
// and stands inside "all but the rejects" until it proves a reject. So the narrowed list settles as
// the marks arrive, and never shows a picture that a star filter leaves out.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lx/core/metadata/picture_mark.h"

namespace lx::core {

struct Narrowing {
    enum class Kind : std::int32_t { all, stars, not_rejected };
    Kind kind = Kind::all;
    std::int32_t stars = 0;  // 1..5 for `stars`

    bool on() const { return kind != Kind::all; }
    friend bool operator==(const Narrowing&, const Narrowing&) = default;
};

// The narrowing a command id (key_commands.h) asks for; none for another command.
std::optional<Narrowing> narrowing_of_command(std::int32_t command);

// True when a picture with `mark` (none: not read yet) is in the narrowed list.
bool passes(const Narrowing& narrowing, std::optional<PictureMark> mark);

// The indices of the entries that pass, in the list's order.
std::vector<std::int32_t> narrowed_indices(const Narrowing& narrowing,
                                           const std::vector<std::optional<PictureMark>>& marks);

// Where a step of `delta` from the entry `current` lands among `indices` (the narrowed entries,
// ascending): the |delta|-th narrowed entry after (before) it, wrapping around when `wrap`; an entry
// outside the narrowed list steps from the place it would hold. None when the narrowed list is
// empty, or when the step would pass an end without `wrap`, or when it lands on `current` itself.
std::optional<std::int32_t> narrowed_step(const std::vector<std::int32_t>& indices, std::int32_t current,
                                          std::int64_t delta, bool wrap);

// The `delta` for `narrowed_step` that reaches the first (Home) or the last (End) narrowed entry
// from `current`; 0 when it is there already or the narrowed list is empty.
std::int64_t narrowed_end_delta(const std::vector<std::int32_t>& indices, std::int32_t current, bool last);

// The 1-based place of the entry `index` among `indices`; 0 when it is not in them.
std::int32_t narrowed_position(const std::vector<std::int32_t>& indices, std::int32_t index);

// The title's words for the narrowing: "★3 이상", "거부 제외"; empty when off.
std::wstring narrowing_text(const Narrowing& narrowing);

}  // namespace lx::core
