/*
 * Pins down the settings text in both directions: parse_settings turns lines of key=value into a
 * Settings, and format_settings writes one back. Parsing starts from the built-in values and
 * reports no error, so a line it cannot use leaves the value already held. The cases go from the
 * helpers trim and settings_bool, through single lines and whole texts, to a round trip of both
 * functions. Most whole-object checks rest on same, which compares field by field.
 */
#include "src/app/settings.h"

#include <gtest/gtest.h>

#include <string>

namespace lx::app {
namespace {

using namespace std::string_view_literals;

// A new field in Settings has to be added here, or the tests built on this comparison will not
// notice it. move_target is not part of it; the target folder test compares that one directly.
bool same(const Settings& a, const Settings& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
           a.maximized == b.maximized && a.fullscreen == b.fullscreen && a.info == b.info &&
           a.keep_view == b.keep_view &&
           a.downscale_quality == b.downscale_quality && a.zoom_nearest == b.zoom_nearest &&
           a.color == b.color && a.precision == b.precision && a.render == b.render &&
           a.confirm_delete == b.confirm_delete && a.sort == b.sort && a.background == b.background &&
           a.enlarge_small == b.enlarge_small && a.wheel_job == b.wheel_job;
}

TEST(Settings, TrimRemovesOnlySpaceTabAndLineEnds) {
    struct Case { std::string in, out; } cases[] = {
        {"", ""},
        {" \t\r\n", ""},
        {"  a b \r", "a b"},
        {"\fa\v", "\fa\v"},  // form feed and vertical tab stay
        {"x", "x"},
    };
    for (const auto& c : cases) EXPECT_EQ(trim(c.in), c.out) << c.in;
}

TEST(Settings, BoolWords) {
    for (const char* word : {"1", "true", "on", "yes"}) EXPECT_EQ(settings_bool(word), true) << word;
    for (const char* word : {"0", "false", "off", "no"}) EXPECT_EQ(settings_bool(word), false) << word;
    // The match is exact in case and spacing, so " 1" must be trimmed before it gets here. An
    // unknown word gives no value instead of false, which lets a caller tell "off" from "not
    // understood".
    for (const char* word : {"", "Yes", "TRUE", "2", "y", " 1"}) {
        EXPECT_FALSE(settings_bool(word).has_value()) << word;
    }
}

TEST(Settings, EmptyOrForeignTextGivesTheBuiltInValues) {
    const Settings built_in;
    EXPECT_EQ(built_in.color, 1);
    EXPECT_TRUE(built_in.downscale_quality && built_in.zoom_nearest);
    // An empty key, a key without an equals sign, a commented line and an unknown key are all
    // passed over, alone or with space before them.
    for (const char* text : {"", "\n\n", "garbage", "=5", " = ", "window.x", "# window.x=5",
                             "   #window.x=5", "unknown.key=1"}) {
        EXPECT_TRUE(same(parse_settings(text), built_in)) << text;
    }
}

TEST(Settings, RectangleNumbers) {
    struct Case { std::string line; std::int32_t width; } cases[] = {
        {"window.width=800", 800},
        {"  window.width = 800 \r", 800},
        {"\twindow.width\t=\t+800", 800},
        {"window.width=0000000000000000800", 800},  // leading zeros do not overflow
        {"window.width=2147483647", 2147483647},
        {"window.width=80px", 0},
        {"window.width=+", 0},
        {"window.width=", 0},
        {"window.width=8 0", 0},
        {"window.width=0x10", 0},
        {"window.width=1e3", 0},
        {"window.width=2147483648", 0},      // beyond 32 bits: refused, not wrapped
        {"window.width=4294967296", 0},
        {"window.width=99999999999999999999999", 0},
        {"Window.width=800", 0},              // keys are case-sensitive
    };
    for (const auto& c : cases) {
        // The valid height comes first to show that a refused width costs only its own line. The
        // width then stays at its built-in 0, and a zero size, unlike a negative one, does not
        // drop the rectangle.
        const Settings s = parse_settings("window.height=600\n" + c.line);
        EXPECT_EQ(s.width, c.width) << c.line;
        EXPECT_EQ(s.height, 600) << c.line;
    }
}

TEST(Settings, NegativePositionsStandButANegativeSizeDropsTheRectangle) {
    // Positions may be negative, down to the smallest 32-bit number, as on a monitor to the left
    // of the main one.
    const Settings moved = parse_settings("window.x=-1920\nwindow.y=-2147483648\nwindow.width=800\nwindow.height=600");
    EXPECT_EQ(moved.x, -1920);
    EXPECT_EQ(moved.y, INT32_MIN);
    EXPECT_EQ(moved.width, 800);

    // One negative side resets all four numbers, even the valid position 10, 20, so no half of a
    // broken rectangle is used.
    for (const char* text : {"window.x=10\nwindow.y=20\nwindow.width=-5\nwindow.height=600",
                             "window.x=10\nwindow.y=20\nwindow.width=800\nwindow.height=-1"}) {
        const Settings s = parse_settings(text);
        EXPECT_EQ(s.x, 0) << text;
        EXPECT_EQ(s.y, 0) << text;
        EXPECT_EQ(s.width, 0) << text;
        EXPECT_EQ(s.height, 0) << text;
    }
    // Below the 32-bit range is refused too; the earlier value stays.
    EXPECT_EQ(parse_settings("window.x=7\nwindow.x=-2147483649").x, 7);
}

TEST(Settings, OnlyXGivenLeavesEverythingElseBuiltIn) {
    // A position without any size is kept: a missing width or height is not treated as a negative
    // one.
    Settings expected;
    expected.x = 100;
    EXPECT_TRUE(same(parse_settings("window.x=100"), expected));
}

TEST(Settings, WordValuesAreExact) {
    // Switches take any of the settings_bool words, while the other keys have words of their own.
    // The numbers behind image.color are 0 for off, 1 for on and 2 for always; 8bit is precision
    // 1.
    const Settings s = parse_settings(
        "window.maximized=yes\nview.fullscreen=on\nview.info=1\nview.keep=on\nimage.downscale=fast\n"
        "image.zoom-filter=linear\nimage.color=always\nimage.precision=8bit\nimage.render=gdi\n"
        "delete.confirm=no\nview.sort=taken\nview.sort-reversed=yes\n"
        "view.background=checkerboard\nview.enlarge=yes\nview.wheel=zoom\n");
    EXPECT_TRUE(s.maximized && s.fullscreen && s.info && s.keep_view);
    EXPECT_EQ(s.sort, (lx::core::SortOrder{lx::core::SortKey::taken, true}));
    EXPECT_EQ(s.background, lx::core::Background::checkerboard);
    EXPECT_TRUE(s.enlarge_small);
    EXPECT_EQ(s.wheel_job, lx::core::WheelJob::zoom);
    EXPECT_FALSE(s.confirm_delete);
    EXPECT_EQ(s.render, lx::core::RenderChoice::gdi);
    EXPECT_FALSE(s.downscale_quality);
    EXPECT_FALSE(s.zoom_nearest);
    EXPECT_EQ(s.color, 2);
    EXPECT_EQ(s.precision, 1);

    // Each value here fails by its case (Yes, GDI), by being no word of its key (16bit, scroll) or
    // by being empty. Two bad lines for one key must not add up to a change either.
    const Settings ignored = parse_settings(
        "view.info=Yes\nview.keep=2\nimage.color=ON\nimage.downscale=Fast\nimage.zoom-filter=\n"
        "image.precision=16bit\nwindow.maximized=2\nimage.render=GDI\nimage.render=direct2d\n"
        "delete.confirm=Off\nview.sort=Taken\nview.sort=date\nview.sort-reversed=2\n"
        "view.background=Light\nview.background=checker\nview.enlarge=2\n"
        "view.wheel=Zoom\nview.wheel=scroll\n");
    EXPECT_TRUE(same(ignored, Settings{})) << "an old file, or an unknown word, reads as the defaults";

    EXPECT_EQ(parse_settings("image.color=off").color, 0);
    EXPECT_EQ(parse_settings("image.color=always\nimage.color=on").color, 1);  // later line wins
}

TEST(Settings, LineSplittingAndTheByteOrderMark) {
    // CR LF endings, a last line without a line feed, and an equals sign inside the value.
    const Settings s = parse_settings("window.x=1\r\nwindow.y=2\r\nview.info=true");
    // The carriage return left at the end of a line must go before the number is read, since a
    // number with other characters after it is refused.
    EXPECT_EQ(s.x, 1);
    EXPECT_EQ(s.y, 2);
    EXPECT_TRUE(s.info);
    EXPECT_EQ(parse_settings("window.x==5").x, 0);
    // The mark is not removed, so the first key is lost; the rest is read.
    const Settings marked = parse_settings("\xEF\xBB\xBFwindow.x=5\nwindow.y=6\n");
    EXPECT_EQ(marked.x, 0);
    EXPECT_EQ(marked.y, 6);
    // A NUL byte inside the text does not end it.
    EXPECT_EQ(parse_settings("window.x=1\n\0\nwindow.y=2"sv).y, 2);
}

TEST(Settings, FormattedFile) {
    Settings s;
    s.x = -8;
    s.y = 20;
    s.width = 1280;
    s.height = 720;
    s.maximized = true;
    s.info = true;
    s.zoom_nearest = false;
    s.color = 0;
    s.precision = 1;
    s.render = lx::core::RenderChoice::hardware;
    s.confirm_delete = false;
    s.sort = {lx::core::SortKey::size, true};
    s.background = lx::core::Background::light;
    s.enlarge_small = true;
    s.wheel_job = lx::core::WheelJob::zoom;
    // The whole text is compared, so the heading, the order of the keys and the spelling of each
    // value are all fixed. Switches are written as 1 or 0 although more words are read. Fields not
    // set above show their built-in values, such as view.keep=0, and the empty move_target has no
    // line.
    EXPECT_EQ(format_settings(s),
              "# 뵹 Vesk 설정\n"
              "# 이 파일이 없으면 기본값으로 동작한다. 모르는 줄은 건너뛴다.\n"
              "window.x=-8\n"
              "window.y=20\n"
              "window.width=1280\n"
              "window.height=720\n"
              "window.maximized=1\n"
              "view.fullscreen=0\n"
              "view.info=1\n"
              "view.keep=0\n"
              "image.downscale=quality\n"
              "image.zoom-filter=linear\n"
              "image.color=off\n"
              "image.precision=8bit\n"
              "image.render=hardware\n"
              "delete.confirm=0\n"
              "view.sort=size\n"
              "view.sort-reversed=1\n"
              "view.background=light\n"
              "view.enlarge=1\n"
              "view.wheel=zoom\n");
}

TEST(Settings, TheTargetFolderIsWrittenOnceChosenAndReadBackAsItWas) {
    Settings s;
    EXPECT_EQ(format_settings(s).find("move.target"), std::string::npos);
    s.move_target = L"D:\\사진 보관\\2026";
    const std::string text = format_settings(s);
    // The line feeds on both sides of the searched text prove that the folder stands on a line of
    // its own, with nothing added to it.
    EXPECT_NE(text.find("\nmove.target=D:\\사진 보관\\2026\n"), std::string::npos) << text;
    EXPECT_EQ(parse_settings(text).move_target, s.move_target);
    // A file of an older version has no such line: none is chosen.
    EXPECT_EQ(parse_settings("window.x=1\n").move_target, L"");
    // A line feed inside the folder name must not start a new setting: written as it is, the rest
    // would be read back as window.x=5.
    s.move_target = L"D:\\a\nwindow.x=5";
    EXPECT_EQ(parse_settings(format_settings(s)).x, 0);
}

TEST(Settings, OutOfRangeChoicesAreWrittenAsTheirDefaults) {
    Settings s;
    // Neither number has a word in the file, so the writer falls back to on and auto.
    s.color = 7;
    s.precision = -1;
    const std::string text = format_settings(s);
    EXPECT_NE(text.find("\nimage.color=on\n"), std::string::npos);
    EXPECT_NE(text.find("\nimage.precision=auto\n"), std::string::npos);
}

TEST(Settings, FormatThenParseRoundTrips) {
    // Width and height must not be negative here, because parsing would then reset the rectangle
    // and the round trip could not hold. Together with the next object this one changes every
    // field that same compares.
    Settings extremes;
    extremes.x = INT32_MIN;
    extremes.y = INT32_MAX;
    extremes.width = INT32_MAX;
    extremes.height = 1;
    extremes.fullscreen = true;
    extremes.downscale_quality = false;
    extremes.color = 2;
    Settings other;
    other.maximized = true;
    other.info = true;
    other.keep_view = true;
    other.zoom_nearest = false;
    other.color = 0;
    other.precision = 1;
    other.render = lx::core::RenderChoice::gdi;
    other.confirm_delete = false;
    other.sort = {lx::core::SortKey::type, false};
    other.background = lx::core::Background::checkerboard;
    other.enlarge_small = true;
    other.wheel_job = lx::core::WheelJob::zoom;
    for (const Settings& s : {Settings{}, extremes, other}) {
        const std::string text = format_settings(s);
        // parse_settings does not strip a byte order mark, so a written one would become part of
        // the first line.
        EXPECT_FALSE(text.starts_with("\xEF\xBB\xBF"));
        EXPECT_TRUE(same(parse_settings(text), s)) << text;
    }
}

}  // namespace
}  // namespace lx::app
