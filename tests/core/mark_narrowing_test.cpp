#include "lx/core/files/mark_narrowing.h"

#include <gtest/gtest.h>

#include "lx/core/input/key_commands.h"

namespace lx::core {
namespace {

using Marks = std::vector<std::optional<PictureMark>>;
constexpr Narrowing all{};
constexpr Narrowing not_rejected{Narrowing::Kind::not_rejected, 0};
constexpr Narrowing stars(std::int32_t n) { return {Narrowing::Kind::stars, n}; }

// A folder of seven: unread, none, a reject, 1, 3, 5 and 4 stars.
const Marks folder = {std::nullopt, PictureMark{0}, PictureMark{-1}, PictureMark{1},
                      PictureMark{3}, PictureMark{5}, PictureMark{4}};

TEST(MarkNarrowing, EachFilterKeepsItsPicturesInTheListsOrder) {
    struct Case {
        Narrowing narrowing;
        std::vector<std::int32_t> kept;
    };
    const Case cases[] = {
        {all, {0, 1, 2, 3, 4, 5, 6}},
        // An unread mark counts as none: in until proved a reject, out of every star filter.
        {not_rejected, {0, 1, 3, 4, 5, 6}},
        {stars(1), {3, 4, 5, 6}},
        {stars(3), {4, 5, 6}},
        {stars(4), {5, 6}},
        {stars(5), {5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(narrowed_indices(c.narrowing, folder), c.kept) << narrowing_text(c.narrowing).size();
    }
}

TEST(MarkNarrowing, StepsLandOnNarrowedEntriesWrappingOnlyWhenAsked) {
    const std::vector<std::int32_t> kept = {4, 5, 6, 9};
    struct Case {
        std::int32_t current;
        std::int64_t delta;
        bool wrap;
        std::optional<std::int32_t> lands;
    };
    const Case cases[] = {
        {4, +1, true, 5},   {5, -1, true, 4},  {9, +1, true, 4},  {4, -1, true, 9},
        {9, +1, false, std::nullopt},          {4, -1, false, std::nullopt},
        {4, +3, false, 9},  // End from the first
        {9, -3, false, 4},  // Home from the last
        // The picture on screen left the narrowed list (rated below it): the next one forwards is
        // the one after the gap, backwards the one before it.
        {7, +1, false, 9},  {7, -1, false, 6},  {0, +1, false, 4}, {0, -1, true, 9},
        {12, +1, true, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(narrowed_step(kept, c.current, c.delta, c.wrap), c.lands)
            << c.current << " by " << c.delta << (c.wrap ? " wrapping" : "");
    }
    EXPECT_EQ(narrowed_step({}, 0, 1, true), std::nullopt);
    EXPECT_EQ(narrowed_step({3}, 3, 1, true), std::nullopt) << "a narrowed list of one does not flip";
    EXPECT_EQ(narrowed_step({3}, 1, 1, true), 3);
}

TEST(MarkNarrowing, PositionsCountWithinTheNarrowedList) {
    const std::vector<std::int32_t> kept = {4, 5, 6, 9};
    EXPECT_EQ(narrowed_position(kept, 4), 1);
    EXPECT_EQ(narrowed_position(kept, 9), 4);
    EXPECT_EQ(narrowed_position(kept, 7), 0);
}

TEST(MarkNarrowing, CommandsAndTitleWords) {
    EXPECT_EQ(narrowing_of_command(command_narrow_all), all);
    EXPECT_EQ(narrowing_of_command(command_narrow_3), stars(3));
    EXPECT_EQ(narrowing_of_command(command_narrow_5), stars(5));
    EXPECT_EQ(narrowing_of_command(command_narrow_not_rejected), not_rejected);
    EXPECT_EQ(narrowing_of_command(command_sweep_rejects), std::nullopt);
    EXPECT_EQ(narrowing_text(all), L"");
    EXPECT_EQ(narrowing_text(stars(3)), L"★3 이상");
    EXPECT_EQ(narrowing_text(not_rejected), L"거부 제외");
}

}  // namespace
}  // namespace lx::core
