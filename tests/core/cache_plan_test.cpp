#include "lx/core/cache/cache_plan.h"

#include <gtest/gtest.h>

#include <vector>

namespace lx::core {
namespace {

constexpr std::uint64_t MB = 1048576;

std::vector<std::int32_t> indices(const std::vector<PlanSlot>& plan) {
    std::vector<std::int32_t> out;
    for (const auto& s : plan) out.push_back(s.index);
    return out;
}

PlanInputs shown(std::int32_t current, std::int32_t count, std::int32_t direction) {
    PlanInputs in;
    in.current = current;
    in.count = count;
    in.direction = direction;
    in.budget = 128 * MB;
    in.expected_bytes = 8 * MB;
    in.has_current = true;
    return in;
}

TEST(CacheKey, OrdersByPathThenFullThenSensor) {
    const CacheKey a{L"C:\\a.jpg", false, false};
    EXPECT_LT(a, (CacheKey{L"C:\\a.jpg", false, true}));
    EXPECT_LT((CacheKey{L"C:\\a.jpg", false, true}), (CacheKey{L"C:\\a.jpg", true, false}));
    EXPECT_LT((CacheKey{L"C:\\a.jpg", true, true}), (CacheKey{L"C:\\a.jpgx", false, false}));  // prefix first
    EXPECT_LT((CacheKey{L"C:\\B.jpg"}), (CacheKey{L"C:\\a.jpg"}));  // code units, not case-folded
    EXPECT_EQ(a, (CacheKey{L"C:\\a.jpg"}));
    EXPECT_NE(a, (CacheKey{L"C:\\a.jpg", true}));
}

TEST(PicturesThatFit, ChargesTheCurrentPictureFirst) {
    struct Case { std::uint64_t e, budget; std::int64_t wanted, fit; } cases[] = {
        {0, 128 * MB, 3, 3},                     // unknown size: as many as wanted
        {8355840, 128 * MB, 3, 3},               // 1920 x 1088 box with the defaults
        {40 * MB, 100 * MB, 3, 1},               // (100 - 40) / 40
        {100 * MB, 100 * MB, 3, 0},              // as large as the budget
        {200 * MB, 100 * MB, 3, 0},
        {1, UINT64_MAX, 1000000000, 1000000000},
    };
    for (const auto& c : cases) EXPECT_EQ(pictures_that_fit(c.e, c.budget, c.wanted), c.fit) << c.e;
    EXPECT_EQ(expected_picture_bytes(1920, 1088, 0, 0, false), 8355840u);
    EXPECT_EQ(expected_picture_bytes(0, 0, 100, 50, true), 40000u);   // no box: last picture, 8 bytes a pixel
    EXPECT_EQ(expected_picture_bytes(0, 0, 0, 0, false), 0u);
    EXPECT_EQ(expected_picture_bytes(100000, 100000, 0, 0, true), 80000000000u);  // 64-bit product
}

TEST(BuildPlan, NeighboursInTheDirectionOfTravelThenOneBehind) {
    struct Case { std::int32_t current, count, direction; std::vector<std::int32_t> plan; } cases[] = {
        {5, 10, 1, {5, 6, 7, 4}},
        {5, 10, -1, {5, 4, 3, 6}},
        {0, 10, 1, {0, 1, 2, 9}},   // wraps around the end
        {9, 10, 1, {9, 0, 1, 8}},
        {0, 3, 1, {0, 1, 2}},       // the one behind would be 2 again
        {0, 1, 1, {0}},
        {0, 2, -1, {0, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(indices(build_plan(shown(c.current, c.count, c.direction))), c.plan)
            << c.current << " of " << c.count << " dir " << c.direction;
    }
}

TEST(BuildPlan, BudgetLimitsTheNeighbours) {
    auto in = shown(5, 10, 1);
    in.budget = 100 * MB;
    in.expected_bytes = 40 * MB;  // one neighbour fits: ahead only
    EXPECT_EQ(indices(build_plan(in)), (std::vector<std::int32_t>{5, 6}));
    in.expected_bytes = 120 * MB;  // not even the current picture fits
    EXPECT_EQ(indices(build_plan(in)), (std::vector<std::int32_t>{5}));
    in = shown(5, 10, 1);
    in.prefetch = 0;  // nothing ahead, but one behind fits
    EXPECT_EQ(indices(build_plan(in)), (std::vector<std::int32_t>{5, 4}));
}

TEST(BuildPlan, HugePrefetchStopsOnceTheWholeListIsPlanned) {
    auto in = shown(2, 4, 1);
    in.prefetch = 999999999;
    in.expected_bytes = 0;
    in.budget = UINT64_MAX;
    EXPECT_EQ(indices(build_plan(in)), (std::vector<std::int32_t>{2, 3, 0, 1}));
}

TEST(BuildPlan, WishedVersionsOfTheCurrentPictureComeFirst) {
    auto in = shown(1, 3, 1);
    in.full_wish = true;
    in.sensor_wish = true;
    const std::vector<PlanSlot> want{{1, true, false}, {1, true, true}, {1, false, false}, {2, false, false},
                                     {0, false, false}};
    EXPECT_EQ(build_plan(in), want);
    in.navigation_pending = true;  // a pending navigation plans the plain version only
    EXPECT_EQ(build_plan(in), (std::vector<PlanSlot>{{1, false, false}, {2, false, false}, {0, false, false}}));
}

TEST(BuildPlan, TheFullSizeVariantSeenIsHeldBackAtFitButNotWhileFlippingOrWishedOrKept) {
    auto in = shown(1, 3, 1);
    in.full_seen = true;
    EXPECT_EQ(build_plan(in), (std::vector<PlanSlot>{{1, false, false}, {1, true, false, true}, {2, false, false},
                                                     {0, false, false}}));
    in.full_wish = true;  // at 1:1 again it is wanted, not held
    EXPECT_EQ(build_plan(in), (std::vector<PlanSlot>{{1, true, false}, {1, false, false}, {2, false, false},
                                                     {0, false, false}}));
    in.full_wish = false;
    in.navigation_pending = true;
    EXPECT_EQ(indices(build_plan(in)), (std::vector<std::int32_t>{1, 2, 0}));
    in.navigation_pending = false;
    in.kept_full = true;  // a kept view has it wanted already
    EXPECT_EQ(build_plan(in), (std::vector<PlanSlot>{{1, true, false}, {2, true, false}, {0, true, false}}));
}

TEST(BuildPlan, AKeptViewPastFitPlansEveryPictureAtFullSizeOnly) {
    auto in = shown(1, 4, 1);
    in.kept_full = true;
    const std::vector<PlanSlot> want{{1, true, false}, {2, true, false}, {3, true, false}, {0, true, false}};
    EXPECT_EQ(build_plan(in), want);
    in.navigation_pending = true;  // the flip waits for the full-size picture, which the plan asks for first
    EXPECT_EQ(build_plan(in), want);
}

TEST(BuildPlan, NothingWithoutAListOrAPicture) {
    auto in = shown(0, 0, 1);
    EXPECT_TRUE(build_plan(in).empty());
    in = shown(3, 10, 1);
    in.has_current = false;
    EXPECT_TRUE(build_plan(in).empty());
    in.navigation_pending = true;
    EXPECT_EQ(indices(build_plan(in)), (std::vector<std::int32_t>{3, 4, 5, 2}));
}

TEST(DecoderPoolSize, LeavesTheWindowThreadAProcessorWithinTheCap) {
    struct Case { std::uint32_t processors; std::int32_t decoders; } cases[] = {
        {0, 2},   // unknown: as a two-processor machine
        {1, 1},   // the one processor is shared with the window anyway
        {2, 2},   // two decoders even so: a held key must not wait on one
        {3, 2},
        {4, 3},
        {5, 4},
        {15, 4},  // the cap: memory, not processors
        {UINT32_MAX, 4},
    };
    for (const auto& c : cases) EXPECT_EQ(decoder_pool_size(c.processors), c.decoders) << c.processors;
}

TEST(EvictionCost, AStepAgainstTheDirectionCountsDouble) {
    struct Case { std::int32_t index, current, count, direction; std::int64_t cost; } cases[] = {
        {6, 5, 10, 1, 1}, {7, 5, 10, 1, 2}, {4, 5, 10, 1, 2}, {5, 5, 10, 1, 0},
        {0, 5, 10, 1, 5},   // 5 ahead or 5 behind (10): ahead wins
        {4, 5, 10, -1, 1}, {6, 5, 10, -1, 2},
        {INT32_MIN, INT32_MAX, INT32_MAX, 1, 2},  // differences beyond 32 bits
        {3, 1, 0, 1, 0},    // no list: all equal
    };
    for (const auto& c : cases)
        EXPECT_EQ(eviction_cost(c.index, c.current, c.count, c.direction), c.cost) << c.index << " from " << c.current;
}

TEST(BudgetVictims, FarthestGoFirstUntilTheTotalFits) {
    const std::vector<EntryCharge> four{{5, 40 * MB}, {6, 40 * MB}, {7, 40 * MB}, {4, 40 * MB}};
    // 7 and 4 both cost 2 and weigh the same: the smaller index goes first, then 7 since 120 MB is still over.
    EXPECT_EQ(budget_victims(four, 5, 10, 1, 100 * MB), (std::vector<std::int32_t>{4, 7}));
    EXPECT_EQ(budget_victims(four, 5, 10, 1, 130 * MB), (std::vector<std::int32_t>{4}));
    EXPECT_TRUE(budget_victims(four, 5, 10, 1, 160 * MB).empty());
    // Ties in cost: the larger picture goes first.
    EXPECT_EQ(budget_victims({{5, 1}, {7, 10}, {4, 30}}, 5, 10, 1, 20), (std::vector<std::int32_t>{4}));
    // The current picture stays even when it alone exceeds the budget.
    EXPECT_EQ(budget_victims({{5, 300}, {6, 10}}, 5, 10, 1, 100), (std::vector<std::int32_t>{6}));
    // An index with two versions leaves with both, and both leave the total at once: taking 7 (90 bytes)
    // is enough, so 4 (ranked between the two versions of 7) stays.
    EXPECT_EQ(budget_victims({{5, 10}, {7, 60}, {4, 40}, {7, 30}}, 5, 10, 1, 60), (std::vector<std::int32_t>{7}));
    // Failed pictures weigh nothing; totals saturate instead of wrapping.
    EXPECT_TRUE(budget_victims({{5, 0}, {6, 0}}, 5, 10, 1, 0).empty());
    EXPECT_EQ(budget_victims({{5, UINT64_MAX}, {6, UINT64_MAX}}, 5, 10, 1, UINT64_MAX - 1),
              (std::vector<std::int32_t>{6}));
}

}  // namespace
}  // namespace lx::core
