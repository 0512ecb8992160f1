/*
 * Turns the viewer's position, wishes and memory budget into a list of pictures to decode, and
 * picks what to evict when the stored ones exceed the budget. build_plan asks pictures_that_fit
 * how many neighbours there is room for, then walks outwards from the current picture, so the
 * order of its slots is their priority. budget_victims works from the bytes actually stored and
 * ranks them by eviction_cost. Both treat the list as a circle, and no state is kept between
 * calls.
 */
#include "lx/core/cache/cache_plan.h"

#include "lx/core/decode/decode_memory.h"

#include <algorithm>
#include <map>
#include <set>

namespace lx::core {

std::uint64_t expected_picture_bytes(std::int32_t box_width, std::int32_t box_height, std::int32_t last_width,
                                     std::int32_t last_height, bool last_wide_pixels) {
    if (box_width > 0 && box_height > 0) return decoded_bytes(box_width, box_height, last_wide_pixels);
    return decoded_bytes(last_width, last_height, last_wide_pixels);
}

std::int64_t pictures_that_fit(std::uint64_t expected_bytes, std::uint64_t budget, std::int64_t wanted) {
    wanted = std::max<std::int64_t>(wanted, 0);
    if (expected_bytes == 0) return wanted;
    // Also keeps the unsigned subtraction below from wrapping. With a budget of 100 and 30 a
    // picture, (100 - 30) / 30 leaves room for 2 besides the current one.
    if (expected_bytes >= budget) return 0;
    const std::uint64_t fit = (budget - expected_bytes) / expected_bytes;
    return fit < static_cast<std::uint64_t>(wanted) ? static_cast<std::int64_t>(fit) : wanted;
}

std::int32_t decoder_pool_size(std::uint32_t processors) {
    if (processors == 0) processors = 2;
    // Returned early because the clamp below would raise it to two. Otherwise 4 processors give 3
    // decoders and 8 give the cap of 4.
    if (processors == 1) return 1;
    return static_cast<std::int32_t>(std::clamp<std::uint32_t>(processors - 1, 2, max_decoders));
}

namespace {

// The remainder takes the sign of i, so -1 in a list of 5 gives -1 and is lifted to 4. The count
// must be positive.
std::int32_t wrap_index(std::int64_t i, std::int32_t count) {
    const std::int64_t r = i % count;
    return static_cast<std::int32_t>(r < 0 ? r + count : r);
}

}  // namespace

std::vector<PlanSlot> build_plan(const PlanInputs& in) {
    std::vector<PlanSlot> plan;
    if (in.count <= 0 || (!in.has_current && !in.navigation_pending)) return plan;

    const std::int32_t n = in.count;
    const std::int32_t c = wrap_index(in.current, n);
    const std::int64_t p = std::max<std::int32_t>(in.prefetch, 0);
    // One more than the prefetch is asked for, to cover the picture behind. With a prefetch of 2,
    // a fit of 3 gives two ahead and one behind; a fit of 2 gives two ahead and none behind.
    const std::int64_t fit = pictures_that_fit(in.expected_bytes, in.budget, p + 1);
    const std::int64_t ahead = std::min(p, fit);
    const std::int64_t behind = fit > ahead ? 1 : 0;
    // The wishes are ignored while a navigation is pending; kept_full still applies.
    const bool full = in.kept_full || (in.full_wish && !in.navigation_pending);
    const bool sensor = in.sensor_wish && !in.navigation_pending;

    plan.push_back({c, full, false});
    if (sensor) plan.push_back({c, full, true});
    // The fitted variant for a zoom back to fit; a kept view never goes back to it.
    if (full && !in.kept_full) plan.push_back({c, false, false});
    // Back at fit: the full-size variant seen is held, never decoded again for the plan.
    if (!full && !in.kept_full && in.full_seen && !in.navigation_pending) plan.push_back({c, true, false, true});

    // Every neighbour is a distinct index: once the whole list is planned nothing more can be added,
    // however large the prefetch count is.
    std::set<std::int32_t> used{c};
    const std::int32_t step = in.direction < 0 ? -1 : 1;
    // Both walks start at the current picture and share the used set, so in a short list the walk
    // back adds nothing that the walk ahead has planned.
    auto walk = [&](std::int32_t s, std::int64_t how_many) {
        std::int32_t i = c;
        for (std::int64_t k = 0; k < how_many && static_cast<std::int64_t>(used.size()) < n; ++k) {
            i = wrap_index(static_cast<std::int64_t>(i) + s, n);
            if (used.insert(i).second) plan.push_back({i, in.kept_full, false});
        }
    };
    walk(step, ahead);
    walk(-step, behind);
    return plan;
}

std::int64_t eviction_cost(std::int32_t index, std::int32_t current, std::int32_t count, std::int32_t direction) {
    if (count <= 0) return 0;
    std::int64_t fwd = (static_cast<std::int64_t>(index) - current) % count;
    if (fwd < 0) fwd += count;
    const std::int64_t back = fwd == 0 ? 0 : count - fwd;
    // With 10 pictures, current 0 and travel forwards, index 8 is 8 ahead or 2 behind and costs
    // min(8, 4) = 4, so it goes before index 3, which costs 3.
    return direction >= 0 ? std::min(fwd, 2 * back) : std::min(back, 2 * fwd);
}

std::vector<std::int32_t> budget_victims(const std::vector<EntryCharge>& entries, std::int32_t current,
                                         std::int32_t count, std::int32_t direction, std::uint64_t budget) {
    std::uint64_t total = 0;
    std::map<std::int32_t, std::uint64_t> bytes_of_index;
    for (const auto& e : entries) {
        total = saturating_add(total, e.bytes);
        bytes_of_index[e.index] = saturating_add(bytes_of_index[e.index], e.bytes);
    }
    std::vector<std::int32_t> victims;
    if (total <= budget) return victims;

    struct Ranked {
        std::int64_t cost;
        std::uint64_t bytes;
        std::int32_t index;
    };
    std::vector<Ranked> order;
    order.reserve(entries.size());
    // One row per entry, so an index stored in several versions appears several times at the same
    // cost; the loop below takes it once.
    for (const auto& e : entries) order.push_back({eviction_cost(e.index, current, count, direction), e.bytes, e.index});
    std::sort(order.begin(), order.end(), [](const Ranked& a, const Ranked& b) {
        if (a.cost != b.cost) return a.cost > b.cost;
        if (a.bytes != b.bytes) return a.bytes > b.bytes;
        return a.index < b.index;
    });

    // A victim index takes all its keys with it, so all of their bytes leave the total.
    for (const auto& r : order) {
        if (r.index == current || std::find(victims.begin(), victims.end(), r.index) != victims.end()) continue;
        victims.push_back(r.index);
        // The total may have stopped at the largest value while summing, so the subtraction is
        // bounded to keep it from wrapping.
        total -= std::min(total, bytes_of_index[r.index]);
        if (total <= budget) break;
    }
    std::sort(victims.begin(), victims.end());
    return victims;
}

}  // namespace lx::core
