/*
 * Checks that resolve_render turns automatic into gdi under Wine and into software elsewhere while
 * an explicit choice passes through, and that each choice survives the trip to its word and back.
 */
#include "lx/core/window/render_choice.h"

#include <gtest/gtest.h>

namespace lx::core {
namespace {

TEST(RenderChoice, LeftToTheProgramItIsGdiUnderWineAndDirect2DElsewhere) {
    EXPECT_EQ(resolve_render(RenderChoice::automatic, true), RenderChoice::gdi);
    EXPECT_EQ(resolve_render(RenderChoice::automatic, false), RenderChoice::software);
    for (const bool wine : {true, false}) {
        for (const RenderChoice c : {RenderChoice::software, RenderChoice::hardware, RenderChoice::gdi}) {
            EXPECT_EQ(resolve_render(c, wine), c) << "an asked road is kept";
        }
    }
}

TEST(RenderChoice, WordsRoundTripAndAreExact) {
    for (const RenderChoice c :
         {RenderChoice::automatic, RenderChoice::software, RenderChoice::hardware, RenderChoice::gdi}) {
        EXPECT_EQ(render_from_word(render_word(c)), c);
    }
    EXPECT_EQ(render_word(RenderChoice::gdi), "gdi");
    // Lookup is case-sensitive, and an empty word gives no value rather than falling back to
    // automatic.
    EXPECT_FALSE(render_from_word("GDI"));
    EXPECT_FALSE(render_from_word(""));
}

}  // namespace
}  // namespace lx::core
