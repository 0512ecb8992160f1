/*
 * Checks the cycle of backgrounds, the words that name them, their colours, the size of a checker
 * cell and the filling of pixels. The pixel tests build on one another: background_colours gives
 * the values expected of background_pixel, and background_pixel is then the reference for
 * fill_background. A wrong colour can therefore pass the pixel tests and has to be caught by the
 * colour test.
 */
#include "lx/core/view/background.h"

#include <gtest/gtest.h>

#include <vector>

namespace lx::core {
namespace {

TEST(Background, BCyclesAndTheWordsRoundTrip) {
    EXPECT_EQ(next_background(Background::dark), Background::light);
    EXPECT_EQ(next_background(Background::light), Background::checkerboard);
    EXPECT_EQ(next_background(Background::checkerboard), Background::dark);
    for (const Background b : {Background::dark, Background::light, Background::checkerboard})
        EXPECT_EQ(background_from_word(background_word(b)), b);
    EXPECT_EQ(background_from_word("Dark"), std::nullopt);
    EXPECT_EQ(background_from_word(""), std::nullopt);
}

TEST(Background, MessagesAreDarkOnTheLightOnes) {
    // Sums the three 8-bit channels, 0 to 765, and leaves out the top byte. 0xFF1C1C1F gives 28 +
    // 28 + 31 = 87, so text on it must sum to more than 387.
    const auto brightness = [](std::uint32_t c) { return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF); };
    for (const Background b : {Background::dark, Background::light, Background::checkerboard}) {
        const BackgroundColours c = background_colours(b);
        // The text stands apart from both of the background's colours.
        for (const std::uint32_t under : {c.base, c.second}) {
            // Both sums become int before the subtraction, since an unsigned difference would wrap
            // where the text is darker than the background.
            EXPECT_GT(std::abs(static_cast<int>(brightness(c.message_first)) - static_cast<int>(brightness(under))), 300);
            EXPECT_GT(std::abs(static_cast<int>(brightness(c.message)) - static_cast<int>(brightness(under))), 300);
        }
    }
    EXPECT_EQ(background_colours(Background::dark).base, 0xFF1C1C1Fu);  // the window's background of old
}

TEST(Background, CheckerCellsScaleWithTheDpi) {
    struct Case {
        std::uint32_t dpi;
        std::int32_t cell;
    } cases[] = {{96, 8}, {0, 8}, {120, 10}, {144, 12}, {192, 16}, {24, 4}, {1, 4}};
    // A cell is 8 pixels at 96 dpi and grows in proportion: 120 gives 8 * 120 / 96 = 10. Zero
    // counts as 96, and 24 would give 2 but is raised to the minimum of 4.
    for (const Case& c : cases) EXPECT_EQ(checker_cell(c.dpi), c.cell) << c.dpi;
}

TEST(Background, TheCheckerboardIsFixedToTheClientArea) {
    const BackgroundColours c = background_colours(Background::checkerboard);
    struct Case {
        std::int32_t x, y;
        bool base;
    } cases[] = {{0, 0, true},  {7, 7, true},  {8, 0, false}, {0, 8, false}, {8, 8, true},
                 {15, 3, false}, {16, 3, true}, {-1, 0, false}, {-1, -1, true}, {-8, 0, false}, {-9, 0, true}};
    // Cell numbers round down, not towards zero: x = -1 and -8 lie in cell -1, and -9 in cell -2.
    // Base shows where column plus row is even.
    for (const Case& k : cases)
        EXPECT_EQ(background_pixel(Background::checkerboard, 8, k.x, k.y), k.base ? c.base : c.second)
            << k.x << "," << k.y;
    EXPECT_EQ(background_pixel(Background::light, 8, 9, 0), background_colours(Background::light).base);

    // A part filled from (5, 6) on lies as the whole area would, row stride apart.
    const std::int32_t width = 20, height = 11, stride = 23;
    std::vector<std::uint32_t> part(static_cast<std::size_t>(stride * height), 0u);
    // Starting at (5, 6), the first cell edges fall at x = 3 and y = 2 of the part. The three
    // pixels between width and stride must keep their zeros.
    fill_background(part, width, height, stride, Background::checkerboard, 8, 5, 6);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < stride; ++x) {
            const std::uint32_t want = x < width ? background_pixel(Background::checkerboard, 8, 5 + x, 6 + y) : 0u;
            ASSERT_EQ(part[static_cast<std::size_t>(y * stride + x)], want) << x << "," << y;
        }
    }
    // Too few pixels for the rows asked: nothing is written.
    std::vector<std::uint32_t> short_span(10, 0u);
    // Four rows of four need 16 pixels and the span has 10; even the two rows that would fit stay
    // untouched.
    fill_background(short_span, 4, 4, 4, Background::dark, 8);
    EXPECT_EQ(short_span, std::vector<std::uint32_t>(10, 0u));
}

}  // namespace
}  // namespace lx::core
