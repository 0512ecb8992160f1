#pragma once
// A picture's mark as the user gives it: no stars, one to five stars, or rejected. Other programs
// read it from XMP's xmp:Rating (−1 a reject) and from EXIF's Rating and RatingPercent tags in
// IFD0; a camera RAW file keeps it in a sidecar "<stem>.xmp" beside it. This file holds the values
// and their mapping; the editors are in mark_editor.h, the texts in lx/core/text/mark_text.h.

#include <cstdint>
#include <optional>

namespace lx::core {

struct PictureMark {
    static constexpr std::int32_t reject = -1;
    std::int32_t value = 0;  // −1 rejected, 0 none, 1..5 stars

    bool rejected() const { return value == reject; }
    friend bool operator==(const PictureMark&, const PictureMark&) = default;
};

// A stored rating taken as a mark: −1..5; anything else is no mark the program knows.
constexpr std::optional<PictureMark> mark_of_rating(std::int64_t rating) {
    if (rating < -1 || rating > 5) return std::nullopt;
    return PictureMark{static_cast<std::int32_t>(rating)};
}

// EXIF's Rating and RatingPercent for a mark. A reject has no EXIF value of its own: the tags are
// unsigned, and the programs that write them store 0 (unrated) for a reject, which is what this
// gives; the reject itself is carried by xmp:Rating −1.
struct ExifRating {
    std::uint16_t rating = 0;
    std::uint16_t percent = 0;
};
constexpr ExifRating exif_rating_of(PictureMark mark) {
    constexpr std::uint16_t percents[6] = {0, 1, 25, 50, 75, 99};
    if (mark.value < 1 || mark.value > 5) return {};
    return {static_cast<std::uint16_t>(mark.value), percents[mark.value]};
}

}  // namespace lx::core
