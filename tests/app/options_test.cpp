/*
 * Checks how a command line becomes an Options value and how parts of it travel through the
 * settings to the next start. Parsing lays the arguments over a set of defaults; the first problem
 * is kept as text and the remaining arguments are still read. Several tests compare the whole
 * struct with the defaults plus the expected change, so an option that moves a second field fails
 * too. In the round trip, a run and its closing window become settings, and those become the
 * defaults of the following parse.
 */
#include "src/app/options.h"

#include <gtest/gtest.h>

#include "src/app/usage_text.h"

namespace lx::app {
namespace {

using Args = std::vector<std::wstring>;

// Starts from fresh defaults on each call, so one case cannot leak into the next; tests that need
// other defaults call parse_options directly.
Options parse(const Args& args) { return parse_options(args, option_defaults()); }

TEST(Options, DefaultsAreTheDocumentedValues) {
    const Options o = option_defaults();
    EXPECT_TRUE(o.path.empty());
    EXPECT_EQ(o.render, lx::core::RenderChoice::automatic);
    EXPECT_TRUE(o.decode_fit);
    EXPECT_EQ(o.cache_mb, 128);
    EXPECT_EQ(o.prefetch, 2);
    EXPECT_EQ(o.slideshow_ms, 0);
    EXPECT_EQ(o.timing_mode, 0);
    EXPECT_TRUE(o.vsync);
    EXPECT_FALSE(o.clear_auto);
    EXPECT_TRUE(o.downscale_quality);
    EXPECT_TRUE(o.zoom_nearest);
    EXPECT_EQ(o.color, 1);
    EXPECT_EQ(o.precision, 0);
    EXPECT_TRUE(o.use_settings);
    EXPECT_FALSE(o.has_error);
    EXPECT_EQ(parse({}), o);
}

TEST(Options, PositionalArgumentsFillThePathOnce) {
    // The first argument that is neither empty nor an option becomes the path. Further ones are
    // dropped without an error, and an empty one neither fills the path nor counts as a problem.
    struct Case { Args args; std::wstring path; } cases[] = {
        {{L"a.jpg", L"b.jpg"}, L"a.jpg"},
        {{L"", L"a.jpg"}, L"a.jpg"},
        {{L"a.jpg", L""}, L"a.jpg"},
        {{L"--info", L"C:\\사진\\a.jpg"}, L"C:\\사진\\a.jpg"},
    };
    for (const auto& c : cases) {
        const Options o = parse(c.args);
        EXPECT_EQ(o.path, c.path);
        EXPECT_FALSE(o.has_error);
    }
}

TEST(Options, EveryFlagSetsItsField) {
    // Member pointers let one loop read and write a different field per row. The value column is
    // there for --no-settings, which clears its field where the other rows set theirs.
    struct Case { const wchar_t* arg; bool Options::*field; bool value; } cases[] = {
        {L"--help", &Options::help, true},
        {L"--timing", &Options::timing, true},
        {L"--exit-after-first-frame", &Options::exit_after_first_frame, true},
        {L"--fullscreen", &Options::fullscreen, true},
        {L"--info", &Options::info, true},
        {L"--no-settings", &Options::use_settings, false},
        {L"--frame-stats", &Options::frame_stats, true},
        {L"--system-info", &Options::system_info, true},
        {L"--codec-info", &Options::codec_info, true},
        {L"--keys", &Options::keys, true},
        {L"--deps", &Options::deps, true},
        {L"--memory", &Options::memory, true},
        {L"--self-check", &Options::self_check, true},
        {L"--register", &Options::register_, true},
        {L"--unregister", &Options::unregister, true},
        {L"--install", &Options::install, true},
        {L"--uninstall", &Options::uninstall, true},
        {L"--legacy-dpi", &Options::legacy_dpi, true},
    };
    for (const auto& c : cases) {
        const Options o = parse({c.arg});
        EXPECT_EQ(o.*c.field, c.value) << c.arg;
        EXPECT_FALSE(o.has_error) << c.arg;
        // Nothing else moved.
        Options expected = option_defaults();
        expected.*c.field = c.value;
        EXPECT_EQ(o, expected) << c.arg;
    }
}

TEST(Options, EnumeratedValuesInBothForms) {
    // The check lambdas capture nothing, which lets them convert to plain function pointers. The
    // words listed select values other than the defaults, so a parser that ignored the option
    // would fail its check.
    struct Case { const wchar_t* name; const wchar_t* value; bool (*check)(const Options&); } cases[] = {
        {L"--render", L"hardware", [](const Options& o) { return o.render == lx::core::RenderChoice::hardware; }},
        {L"--render", L"software", [](const Options& o) { return o.render == lx::core::RenderChoice::software; }},
        {L"--render", L"gdi", [](const Options& o) { return o.render == lx::core::RenderChoice::gdi; }},
        {L"--decode", L"full", [](const Options& o) { return !o.decode_fit; }},
        {L"--vsync", L"off", [](const Options& o) { return !o.vsync; }},
        {L"--clear", L"auto", [](const Options& o) { return o.clear_auto; }},
        {L"--downscale", L"fast", [](const Options& o) { return !o.downscale_quality; }},
        {L"--zoom-filter", L"linear", [](const Options& o) { return !o.zoom_nearest; }},
        {L"--color", L"off", [](const Options& o) { return o.color == 0; }},
        {L"--color", L"always", [](const Options& o) { return o.color == 2; }},
        {L"--precision", L"8bit", [](const Options& o) { return o.precision == 1; }},
        {L"--timing-mode", L"cold", [](const Options& o) { return o.timing_mode == 1; }},
    };
    for (const auto& c : cases) {
        const std::wstring name = c.name;
        const Options joined = parse({name + L"=" + c.value});
        const Options split = parse({name, c.value});
        EXPECT_TRUE(c.check(joined)) << name << L"=" << c.value;
        EXPECT_TRUE(c.check(split)) << name << L" " << c.value;
        EXPECT_FALSE(joined.has_error || split.has_error) << name;
        // Both spellings must leave the same struct, so the separate value may not end up in the
        // path.
        EXPECT_EQ(joined, split) << name;
    }
}

TEST(Options, ClearAlwaysAndColorOnRestoreDefaultsOverOtherDefaults) {
    // Both fields are moved off their usual values first. Against the plain defaults the words
    // "always" and "on" would change nothing, and a parser that skipped them would still pass.
    Options defaults = option_defaults();
    defaults.clear_auto = true;
    defaults.color = 2;
    const Options o = parse_options({L"--clear", L"always", L"--color=on"}, defaults);
    EXPECT_FALSE(o.clear_auto);
    EXPECT_EQ(o.color, 1);
}

TEST(Options, PathAndNumberValues) {
    // Leading zeros are allowed and the number stays decimal, so 007 is 7. 999999999 has nine
    // digits and passes; the next test refuses ten. The 30 belongs to --idle-cpu, which leaves
    // pic.png as the positional argument.
    const Options o = parse({L"--timing-csv", L"t.csv", L"--transition-csv=전환.csv",
                             L"--summarize", L"C:\\m.csv", L"--cache-mb=007", L"--prefetch", L"0",
                             L"--slideshow-ms", L"999999999", L"--auto-advance=12",
                             L"--idle-cpu", L"30", L"pic.png"});
    EXPECT_FALSE(o.has_error) << o.error_text;
    EXPECT_EQ(o.timing_csv_path, L"t.csv");
    EXPECT_EQ(o.transition_csv_path, L"전환.csv");
    EXPECT_EQ(o.summarize_path, L"C:\\m.csv");
    EXPECT_EQ(o.cache_mb, 7);
    EXPECT_EQ(o.prefetch, 0);
    EXPECT_EQ(o.slideshow_ms, 999999999);
    EXPECT_EQ(o.auto_advance, 12);
    EXPECT_EQ(o.idle_cpu, 30);
    EXPECT_EQ(o.path, L"pic.png");
}

TEST(Options, ProblemsAreRecordedAndTheFieldKeepsItsValue) {
    // The text kept depends on what failed. A known option with a refused value gives its name, a
    // space and the value, even if typed with an equals sign: --cache-mb=+5 becomes "--cache-mb
    // +5". With no value the text ends after the space, except that the path options carry a note
    // that the path is missing. An argument that matches no option is kept as typed. A separate -1
    // looks like an option and leaves the value empty, while the joined -1 reaches the number
    // check.
    struct Case { Args args; std::wstring problem; } cases[] = {
        {{L"--render"}, L"--render "},
        {{L"--render", L"-x"}, L"--render "},           // -x is an option, not the value
        {{L"--render", L"/x"}, L"--render "},
        {{L"--render", L"gpu"}, L"--render gpu"},
        {{L"--color", L"ON"}, L"--color ON"},            // case-sensitive
        {{L"--color="}, L"--color="},                    // "name=" alone is no form of the option
        {{L"--timing-csv"}, L"--timing-csv (경로 없음)"},
        {{L"--summarize", L"/x"}, L"--summarize (경로 없음)"},
        {{L"--transition-csv", L""}, L"--transition-csv (경로 없음)"},
        {{L"--cache-mb", L"1234567890"}, L"--cache-mb 1234567890"},  // ten digits
        {{L"--cache-mb", L"-1"}, L"--cache-mb "},       // -1 looks like an option: no value
        {{L"--cache-mb=-1"}, L"--cache-mb -1"},
        {{L"--cache-mb=+5"}, L"--cache-mb +5"},
        {{L"--prefetch", L"1.5"}, L"--prefetch 1.5"},
        {{L"--idle-cpu", L"１"}, L"--idle-cpu １"},     // a full-width digit is no digit
        {{L"--slideshow-ms", L""}, L"--slideshow-ms "},
        {{L"-h"}, L"-h"},
        {{L"/?"}, L"/?"},
        {{L"/help"}, L"/help"},
        {{L"--verbose"}, L"--verbose"},
        {{L"--help=1"}, L"--help=1"},                    // a flag takes no value
        {{L"--HELP"}, L"--HELP"},
        {{L"--render-x=software"}, L"--render-x=software"},
        {{L"-"}, L"-"},
    };
    for (const auto& c : cases) {
        const Options o = parse(c.args);
        EXPECT_TRUE(o.has_error) << c.problem;
        EXPECT_EQ(o.error_text, c.problem);
        // Only the two error fields may differ from the defaults: a refused 1234567890 must leave
        // cache_mb at 128.
        Options expected = option_defaults();
        expected.has_error = true;
        expected.error_text = c.problem;
        EXPECT_EQ(o, expected) << c.problem;  // no field moved
    }
}

TEST(Options, OnlyTheFirstProblemIsKeptAndParsingGoesOn) {
    // --render sees -x, takes no value and records the first problem. The later --bogus does not
    // replace that text, yet --info, the path and the cache size of 9 still count.
    const Options o = parse({L"--render", L"-x", L"--bogus", L"--info", L"a.jpg", L"--cache-mb", L"9"});
    EXPECT_EQ(o.error_text, L"--render ");
    EXPECT_TRUE(o.info);
    EXPECT_EQ(o.path, L"a.jpg");
    EXPECT_EQ(o.cache_mb, 9);

    // An unknown option before a path does not stop the path from being taken.
    const Options p = parse({L"--bogus", L"a.jpg"});
    EXPECT_EQ(p.error_text, L"--bogus");
    EXPECT_EQ(p.path, L"a.jpg");
}

TEST(Options, AProblemInTheDefaultsIsKept) {
    // The rule that the first problem wins covers the defaults as well: one already recorded there
    // outranks what --nope would add.
    Options defaults = option_defaults();
    defaults.has_error = true;
    defaults.error_text = L"earlier";
    const Options o = parse_options({L"--nope"}, defaults);
    EXPECT_EQ(o.error_text, L"earlier");
}

TEST(Options, SplitValueIsConsumedButAJoinedOneIsNot) {
    // The value after a two-argument option is never taken as the path.
    EXPECT_TRUE(parse({L"--render", L"hardware"}).path.empty());
    const Options o = parse({L"--render=hardware", L"a.jpg"});
    EXPECT_EQ(o.path, L"a.jpg");
    // An empty argument after the name is its (rejected) value, not a positional.
    const Options e = parse({L"--vsync", L"", L"b.jpg"});
    EXPECT_EQ(e.error_text, L"--vsync ");
    EXPECT_EQ(e.path, L"b.jpg");
}

TEST(Options, MatchValuedOption) {
    // The index starts at the argument to test and ends at the last one used: it moves by one when
    // the value is a separate argument, even an empty one, and stays put otherwise. A bare name,
    // or one followed by -x, still matches with an empty value, and -x is left to be read by
    // itself. No match gives an empty optional, which keeps "not this option" apart from "this
    // option without a value".
    struct Case {
        Args args;
        std::size_t index;
        bool matched;
        std::wstring value;
        std::size_t index_after;
    } cases[] = {
        {{L"--render=hardware"}, 0, true, L"hardware", 0},
        {{L"--render==x"}, 0, true, L"=x", 0},
        {{L"--render", L"hardware"}, 0, true, L"hardware", 1},
        {{L"--render", L""}, 0, true, L"", 1},
        {{L"--render"}, 0, true, L"", 0},
        {{L"--render", L"-x"}, 0, true, L"", 0},
        {{L"a", L"--render", L"b"}, 1, true, L"b", 2},
        {{L"--render="}, 0, false, L"", 0},
        {{L"--renderx"}, 0, false, L"", 0},
        {{L"--rende"}, 0, false, L"", 0},
        {{L"--Render", L"x"}, 0, false, L"", 0},
    };
    for (const auto& c : cases) {
        std::size_t index = c.index;
        const auto value = match_valued_option(c.args, index, L"--render");
        EXPECT_EQ(value.has_value(), c.matched) << c.args[c.index];
        if (value) {
            EXPECT_EQ(*value, c.value) << c.args[c.index];
        }
        EXPECT_EQ(index, c.index_after) << c.args[c.index];
    }
}

TEST(Options, DefaultsFromSettingsTakeTheRememberedViewAndPictureOptions) {
    // The four picture options get values that option_defaults does not have, so one that was not
    // copied would break the comparison below.
    Settings s;
    s.fullscreen = true;
    s.info = true;
    s.downscale_quality = false;
    s.zoom_nearest = false;
    s.color = 2;
    s.precision = 1;
    s.width = 800;  // placement is not an option
    const Options d = defaults_from_settings(s);
    Options expected = option_defaults();
    expected.fullscreen = true;
    expected.info = true;
    expected.downscale_quality = false;
    expected.zoom_nearest = false;
    expected.color = 2;
    expected.precision = 1;
    EXPECT_EQ(d, expected);

    // No option turns the remembered overlay or full screen off; the picture options can change.
    const Options o = parse_options({L"--info", L"--downscale=quality", L"--color", L"on"}, d);
    EXPECT_TRUE(o.info);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.downscale_quality);
    EXPECT_EQ(o.color, 1);
}

TEST(Options, ClosingWindowAndPictureOptionsAreRememberedForTheNextStart) {
    // --cache-mb 64 belongs to this run but is not remembered: the expected defaults below keep
    // 128, and the comparison fails if 64 comes through.
    Options run = parse_options({L"--downscale", L"fast", L"--zoom-filter", L"linear", L"--color", L"off",
                                 L"--precision", L"8bit", L"--cache-mb", L"64"},
                                option_defaults());
    // The braces fill the closing state by position, so a field inserted in its middle shifts the
    // values behind it. The lone false is the confirm_delete checked below.
    const Settings s = settings_to_remember({{10, 20, 800, 600}, true, true, true, false, true, {}, {},
                                             lx::core::Background::checkerboard, true, lx::core::WheelJob::zoom},
                                            run);
    EXPECT_EQ(s.x, 10);
    EXPECT_EQ(s.y, 20);
    EXPECT_EQ(s.width, 800);
    EXPECT_EQ(s.height, 600);
    EXPECT_TRUE(s.maximized);
    EXPECT_FALSE(s.confirm_delete);  // "do not ask again" was ticked
    EXPECT_TRUE(s.keep_view);
    EXPECT_EQ(s.background, lx::core::Background::checkerboard);
    EXPECT_TRUE(s.enlarge_small);
    EXPECT_EQ(s.wheel_job, lx::core::WheelJob::zoom);
    // The next start's defaults are this run's remembered state and picture options, nothing else.
    Options expected = option_defaults();
    expected.fullscreen = expected.info = true;
    expected.downscale_quality = run.downscale_quality;
    expected.zoom_nearest = run.zoom_nearest;
    expected.color = run.color;
    expected.precision = run.precision;
    EXPECT_EQ(defaults_from_settings(s), expected);
    // These values were copied from the run and differ from the defaults, so the comparison above
    // could not have passed on untouched defaults.
    EXPECT_FALSE(expected.downscale_quality);
    EXPECT_FALSE(expected.zoom_nearest);
    EXPECT_EQ(expected.color, 0);
    EXPECT_EQ(expected.precision, 1);
}

TEST(Options, TheTargetFolderOfTheRunIsRememberedAndTheCommandLineGoesBeforeIt) {
    // The folder passes from the closing state into the settings and from there into the defaults.
    // The command line is laid over those last, which is why it wins.
    lx::core::ClosingWindow closing;
    closing.move_target = L"D:\\keep";
    const Settings s = settings_to_remember(closing, option_defaults());
    EXPECT_EQ(s.move_target, L"D:\\keep");
    EXPECT_EQ(defaults_from_settings(s).move_target, L"D:\\keep");
    EXPECT_EQ(parse_options({L"--move-target", L"E:\\other"}, defaults_from_settings(s)).move_target, L"E:\\other");
    EXPECT_TRUE(parse_options({L"--move-target"}, option_defaults()).has_error);
}

TEST(Options, EveryOptionOfTheUsageTextIsUnderstood) {
    // Ties the help table to the parser: a row whose name the parser does not know, or whose first
    // suggested word it refuses, fails here.
    for (const OptionHelpRow& row : option_help_rows()) {
        const std::wstring name(row.name);
        Args args = {name};
        // Give each valued option an acceptable value: the first word of its placeholder, or a
        // number or a path.
        if (!row.placeholder.empty() && row.name != L"--self-check") {
            // --self-check is kept out because it is parsed as a plain flag: an added word would
            // be read as the path and break the last check.
            const std::wstring_view p = row.placeholder;
            // Number and path placeholders are matched literally, so a new kind of them in the
            // table needs a case here. Otherwise nearest|linear gives nearest, and a placeholder
            // without a bar is taken whole, since substr accepts npos as a length.
            if (p == L"<수>" || p == L"<초>") args.push_back(L"1");
            else if (p == L"<경로>") args.push_back(L"x.csv");
            else args.push_back(std::wstring(p.substr(0, p.find(L'|'))));
        }
        const Options o = parse(args);
        EXPECT_FALSE(o.has_error) << name << L": " << o.error_text;
        // An empty path shows that the option used up its value instead of leaving it as a
        // positional argument.
        EXPECT_TRUE(o.path.empty()) << name;
    }
}

}  // namespace
}  // namespace lx::app
