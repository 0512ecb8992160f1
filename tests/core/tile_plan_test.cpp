/*
 * Checks the arithmetic that lets a large picture be shown as separate tiles. Tiles are cut in the
 * file's own pixel layout, while the view works on the upright picture, so rectangles pass between
 * the two through upright_rect and file_rect. From there the tests follow a tile's life: whether a
 * picture is tiled at all, which tiles a view needs, and which held ones are dropped when the
 * budget runs out. Expected values are worked out from a tile side of 512 pixels and 4 bytes a
 * pixel.
 */
#include "lx/core/view/tile_plan.h"

#include "lx/core/decode/pixel_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace lx::core {
namespace {

// The result has as many pixels as the input, but for a quarter turn its rows are as long as the
// input was high. Callers must index it with the oriented width.
std::vector<std::uint32_t> oriented(const std::vector<std::uint32_t>& pixels, PixelSize size, std::int32_t orientation) {
    std::vector<std::uint32_t> out(pixels.size());
    orient_pixels(pixels, size, orientation, out);
    return out;
}

// The presenter turns each tile alone and puts it at upright_rect: that must be the very block of
// the whole picture turned, for every orientation, at the edges where tiles are cut short.
TEST(TilePlan, TurnedTileIsItsBlockOfTheTurnedPicture) {
    // Gives 3 columns and 2 rows, the last column 37 pixels wide and the last row 5 high. The four
    // tiles tried below are a full one, one short in width, one short in height and one short in
    // both.
    const PixelSize size{tile_side * 2 + 37, tile_side + 5};
    std::vector<std::uint32_t> whole(static_cast<std::size_t>(size.width) * size.height);
    // Each pixel gets its own number, so a single misplaced pixel shows up in the comparison.
    std::iota(whole.begin(), whole.end(), 1u);
    for (std::int32_t orientation = 1; orientation <= 8; ++orientation) {
        const PixelSize up = oriented_size(size, orientation);
        const std::vector<std::uint32_t> turned = oriented(whole, size, orientation);
        for (const TileIndex tile : {TileIndex{0, 0}, TileIndex{2, 0}, TileIndex{1, 1}, TileIndex{2, 1}}) {
            SCOPED_TRACE(testing::Message() << "orientation " << orientation << " tile " << tile.column << ","
                                            << tile.row);
            const PixelRect in_file = tile_rect(tile, size);
            ASSERT_FALSE(in_file.empty());
            std::vector<std::uint32_t> cut;
            for (std::int32_t y = 0; y < in_file.height; ++y)
                for (std::int32_t x = 0; x < in_file.width; ++x)
                    cut.push_back(whole[static_cast<std::size_t>(in_file.top + y) * size.width + in_file.left + x]);
            const std::vector<std::uint32_t> cut_turned =
                oriented(cut, {in_file.width, in_file.height}, orientation);
            const PixelRect at = upright_rect(in_file, size, orientation);
            // A quarter turn swaps the sides but keeps the area.
            ASSERT_EQ(at.width * at.height, in_file.width * in_file.height);
            // This must hold before the loop below, which uses at to index turned.
            ASSERT_TRUE(at.left >= 0 && at.top >= 0 && at.left + at.width <= up.width && at.top + at.height <= up.height);
            // The loops stop at the first difference and report once, not for each of up to 262144
            // pixels.
            bool same = true;
            for (std::int32_t y = 0; y < at.height && same; ++y)
                for (std::int32_t x = 0; x < at.width && same; ++x)
                    same = cut_turned[static_cast<std::size_t>(y) * at.width + x] ==
                           turned[static_cast<std::size_t>(at.top + y) * up.width + at.left + x];
            EXPECT_TRUE(same);
            // file_rect must undo upright_rect exactly, or a view would ask for the wrong tiles.
            EXPECT_EQ(file_rect(at, size, orientation), in_file);
        }
    }
}

// The last tile gets what is left: 1000 - 512 = 488 and 600 - 512 = 88. A column or row that
// starts past the edge, or before 0, gives an empty rectangle and not an error.
TEST(TilePlan, TileRectsAreCutAtTheEdges) {
    const PixelSize size{1000, 600};
    EXPECT_EQ(tile_rect({0, 0}, size), (PixelRect{0, 0, 512, 512}));
    EXPECT_EQ(tile_rect({1, 1}, size), (PixelRect{512, 512, 488, 88}));
    EXPECT_TRUE(tile_rect({2, 0}, size).empty());
    EXPECT_TRUE(tile_rect({0, 2}, size).empty());
    EXPECT_TRUE(tile_rect({-1, 0}, size).empty());
    EXPECT_EQ(tile_bytes({1, 1}, size), 488u * 88u * 4u);
}

TEST(TilePlan, OnlyPicturesTooLargeToHoldWholeAreTiled) {
    constexpr std::uint64_t mb = 1ull << 20;
    // A budget of 0 and an empty device size both mean no limit. Sizes are compared at 4 bytes a
    // pixel: 6000 x 4000 takes 96000000 bytes, which fits 128 MiB but not 64 MiB, while 4096 x
    // 4096 takes exactly 64 MiB and is held whole. The 100 MP picture is tiled even under a budget
    // it would fit.
    const struct {
        const char* name;
        PixelSize size;
        TileLimits limits;
        bool tiled;
    } cases[] = {
        {"24 MP, no limits: decoded whole", {6000, 4000}, {}, false},
        {"100 MP, no limits", {12000, 8400}, {}, true},
        {"100 MP, a budget larger than it", {12000, 8400}, {{}, 2048 * mb}, true},
        {"no picture", {0, 100000}, {{16384, 16384}, 1}, false},
        {"24 MP within the default budget and the device", {6000, 4000}, {{16384, 16384}, 128 * mb}, false},
        {"24 MP past a smaller budget", {6000, 4000}, {{}, 64 * mb}, true},
        {"just the budget's bytes: held whole", {4096, 4096}, {{}, 64 * mb}, false},
        {"a panorama past the budget, no device limit", {30000, 2000}, {{}, 128 * mb}, true},
        {"a panorama within a large budget, no device limit", {30000, 2000}, {{}, 1024 * mb}, false},
        {"a panorama within a large budget, past the device", {30000, 2000}, {{16384, 16384}, 1024 * mb}, true},
        {"a tall strip past the device", {1000, 20000}, {{16384, 16384}, 0}, true},
        {"a side just at the device's limit", {16384, 1000}, {{16384, 16384}, 0}, false},
        {"a side that fits only as laid out", {9000, 1000}, {{10000, 8000}, 0}, true},
    };
    // Device limits must hold for the picture turned as well: 9000 x 1000 fits 10000 x 8000 as
    // laid out, but on its side 9000 exceeds 8000, so it is tiled.
    for (const auto& c : cases) EXPECT_EQ(shown_in_tiles(c.size, c.limits), c.tiled) << c.name;
}

struct ViewCase {
    const char* name;
    PixelSize size;
    std::int32_t orientation;
    // Where the whole upright picture is drawn, in the area's coordinates. Left and top go
    // negative once the view has moved into the picture.
    RectF placed;
    PixelSize area;
    std::vector<TileIndex> expected;  // in any order
    TileIndex first;                  // nearest the view's centre
};

// In the zoomed case the view shows x 4900 to 5100 and y 3925 to 4075, which lies wholly in tile
// 9,7; column 10 and row 8 come from the margin alone. In the turned case the view's centre,
// 300,400 upright, is near 400,7700 in the file, hence tile 0,15 first.
TEST(TilePlan, TilesInViewCoverTheViewAndItsMargin) {
    const PixelSize big{10000, 8000};
    const std::vector<ViewCase> cases = {
        // 1:1 at the top-left corner: 800 x 600 plus the margin of 256 reaches 1056 x 856.
        {"corner", big, 1, {0, 0, 10000, 8000}, {800, 600}, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}, {0, 0}},
        // 1:1 at the bottom-right corner: the last, short tiles (the margin reaches row 13).
        {"far corner",
         big,
         1,
         {800 - 10000, 600 - 8000, 10000, 8000},
         {800, 600},
         {{17, 13}, {18, 13}, {19, 13}, {17, 14}, {18, 14}, {19, 14}, {17, 15}, {18, 15}, {19, 15}},
         {18, 15}},
        // Turned a quarter clockwise (6): the upright top-left is the file's bottom-left, its
        // 856 x 1056 there lying 1056 across and 856 down.
        {"turned",
         big,
         6,
         {0, 0, 8000, 10000},
         {600, 800},
         {{0, 13}, {1, 13}, {2, 13}, {0, 14}, {1, 14}, {2, 14}, {0, 15}, {1, 15}, {2, 15}},
         {0, 15}},
        // Zoomed 4x in the middle: 200 x 150 picture pixels plus the margin.
        {"zoomed",
         big,
         1,
         {400 - 5000 * 4, 300 - 4000 * 4, 40000, 32000},
         {800, 600},
         {{9, 7}, {10, 7}, {9, 8}, {10, 8}},
         {9, 7}},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TileIndex> got = tiles_in_view(c.size, c.orientation, c.placed, c.area);
        ASSERT_FALSE(got.empty());
        // Only the first place is fixed, so that the tile nearest the centre can be handled first.
        // The rest is sorted before comparing because its order is left open.
        EXPECT_EQ(got.front(), c.first);
        auto order = [](TileIndex a, TileIndex b) { return a.row != b.row ? a.row < b.row : a.column < b.column; };
        std::vector<TileIndex> expected = c.expected;
        std::sort(got.begin(), got.end(), order);
        std::sort(expected.begin(), expected.end(), order);
        EXPECT_EQ(got, expected);
    }
    // Off the area, no size, or drawn too small for tiles to stay bounded by the window: nothing.
    EXPECT_TRUE(tiles_in_view(big, 1, {0, 0, 10000 * 0.4f, 8000 * 0.4f}, {800, 600}).empty());
    // Half size is still tiled and 0.4 is not, so the cut-off lies between them or at one half
    // itself.
    EXPECT_FALSE(tiles_in_view(big, 1, {0, 0, 10000 * 0.5f, 8000 * 0.5f}, {800, 600}).empty());
    // The picture starts at x 5000, far beyond the 800-pixel area and its margin.
    EXPECT_TRUE(tiles_in_view(big, 1, {5000, 0, 10000, 8000}, {800, 600}).empty());
    EXPECT_TRUE(tiles_in_view({}, 1, {0, 0, 10, 10}, {800, 600}).empty());
}

// The held list runs from oldest to newest, and tiles are dropped from its front until the rest
// fits. Exactly filling the budget drops nothing.
TEST(TilePlan, HeldTilesStayWithinTheBudgetOldestFirstNeverWanted) {
    const PixelSize size{10000, 10000};
    const std::uint64_t one = tile_bytes({0, 0}, size);
    const std::vector<TileIndex> held = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    EXPECT_TRUE(tiles_to_drop(held, {}, size, 4 * one).empty());
    EXPECT_EQ(tiles_to_drop(held, {}, size, 2 * one), (std::vector<TileIndex>{{0, 0}, {1, 0}}));
    // The oldest is wanted again: the next ones go instead.
    EXPECT_EQ(tiles_to_drop(held, {{0, 0}}, size, 2 * one), (std::vector<TileIndex>{{1, 0}, {2, 0}}));
    // Everything wanted: all stay, even past the budget.
    EXPECT_TRUE(tiles_to_drop(held, held, size, one).empty());
    // The budget follows the view, never below its floor.
    EXPECT_EQ(tile_budget({{0, 0}}, size), tile_budget_floor_bytes);
    // 10000 pixels hold 19 full columns and a short twentieth. Wrapping at 19 keeps to full tiles,
    // so the 40 weigh exactly 40 * one, and the budget is twice that, 80 MiB.
    std::vector<TileIndex> many;
    for (std::int32_t i = 0; i < 40; ++i) many.push_back({i % 19, i / 19});
    EXPECT_EQ(tile_budget(many, size), 2 * 40 * one);
}

}  // namespace
}  // namespace lx::core
