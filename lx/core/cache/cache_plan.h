#pragma once
// What the decoded-picture cache should hold: the keys of its pictures, the plan of the pictures the
// viewer wants decoded now (the current one first, then the neighbours in the direction of travel),
// how many pictures fit the memory budget, and which pictures go first when the planned ones still
// exceed it. Pure rules; the cache and its worker apply them.

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

#include "lx/core/files/folder_news.h"

namespace lx::core {

// One decoded version of a file as it was when listed. Ordered by path (code units, a prefix
// first), then full, then sensor, then page, then stamp. The stamp tells a file saved over from
// the one decoded before: its pictures are another key, so the old ones fall out of the plan.
struct CacheKey {
    std::wstring path;
    bool full = false;    // decoded at full size instead of into the decode box
    bool sensor = false;  // camera RAW developed from its sensor data instead of its embedded preview
    std::int32_t page = 0;  // the page (frame) of a multi-page file; 0 the first
    FileStamp stamp;        // the file's size and write time as the folder list has them

    friend bool operator==(const CacheKey&, const CacheKey&) = default;
    friend std::strong_ordering operator<=>(const CacheKey&, const CacheKey&) = default;
};

// A planned key and the picture's position in the folder list. A held item is kept while it is
// stored and the budget has room for it, but never decoded for the plan: it gives way first.
struct PlanItem {
    CacheKey key;
    std::int32_t index = 0;
    bool hold = false;
};

// A planned picture before its path is looked up in the folder list.
struct PlanSlot {
    std::int32_t index = 0;
    bool full = false;
    bool sensor = false;
    bool hold = false;  // kept while stored, never decoded (PlanItem::hold)

    friend bool operator==(const PlanSlot&, const PlanSlot&) = default;
};

struct PlanInputs {
    std::int32_t current = 0;    // list index of the current picture
    std::int32_t count = 0;      // list length
    std::int32_t direction = 1;  // sign of the last navigation step; negative = backwards
    std::int32_t prefetch = 2;   // pictures to read ahead
    std::uint64_t budget = 0;    // bytes
    std::uint64_t expected_bytes = 0;  // of one picture, 0 when unknown (expected_picture_bytes)
    bool has_current = false;          // a picture is shown
    bool navigation_pending = false;   // the window waits for a picture to arrive
    bool full_wish = false;            // the current picture is wanted at full size
    bool sensor_wish = false;          // the current picture is wanted from its sensor data
    bool kept_full = false;            // every picture is wanted at full size (a kept view past fit)
    // The current picture's full-size variant was on screen since it was shown: while the view is
    // back at fit it is held, so that the next 1:1 shows it (and the tiles it copied) at once.
    bool full_seen = false;
};

// Expected bytes of one picture: the decode box when there is one (both sides positive), else the
// last shown picture's size; bytes per pixel from the last shown picture. 0 when neither is known.
std::uint64_t expected_picture_bytes(std::int32_t box_width, std::int32_t box_height, std::int32_t last_width,
                                     std::int32_t last_height, bool last_wide_pixels);

// How many pictures besides the current one fit the budget, at most `wanted`; the current picture is
// charged first. Unknown size (0) gives `wanted`; a picture as large as the budget gives 0.
std::int64_t pictures_that_fit(std::uint64_t expected_bytes, std::uint64_t budget, std::int64_t wanted);

// The plan in priority order: the current picture (and its other wanted versions; its full-size
// variant held when it was seen and is no longer wished), then the pictures ahead in the direction
// of travel, then at most one behind. With `kept_full` every picture is
// planned at full size only, the one a pending flip waits for included. Indices wrap around the list; an index
// already planned is skipped, so a short list yields fewer items. Empty when the list is empty or
// there is neither a current picture nor a pending navigation.
std::vector<PlanSlot> build_plan(const PlanInputs& in);

// Eviction cost of list index `index`: its distance from `current` along the circular list, a step
// against the direction of travel counting double, the shorter way winning. 0 when `count` <= 0.
std::int64_t eviction_cost(std::int32_t index, std::int32_t current, std::int32_t count, std::int32_t direction);

// One cached entry as the budget sees it.
struct EntryCharge {
    std::int32_t index = 0;
    std::uint64_t bytes = 0;
};

// The list indices to evict so that the entries' total is no longer above `budget`: costliest first
// (ties: more bytes first, then the smaller index). The current index is never chosen, so a current
// picture larger than the whole budget stays. Sorted ascending; empty when the total fits.
std::vector<std::int32_t> budget_victims(const std::vector<EntryCharge>& entries, std::int32_t current,
                                         std::int32_t count, std::int32_t direction, std::uint64_t budget);

// How many decoders the prefetch pool runs on a machine with `processors` logical processors (0:
// unknown, taken as two): one less than the processors, so the window thread keeps one to itself,
// but at least two once there are two (a one-processor machine gets one), and at most
// `max_decoders`. The cap is memory's: every decode in flight holds the codec's whole picture
// (Wine's JPEG codec decodes all of it while it opens, 96 MB at 24 megapixels) besides the picture
// it makes, and the default plan (the current picture, two ahead, one behind) has work for four.
inline constexpr std::int32_t max_decoders = 4;
std::int32_t decoder_pool_size(std::uint32_t processors);

// Sum that stops at the largest value instead of wrapping.
inline std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a + b < a ? UINT64_MAX : a + b;
}

}  // namespace lx::core
