/*
 * Checks how a command line comes down to one run mode and its report title. Each case runs
 * through parse_options and run_mode_of; the title is looked up from the expected mode, so a wrong
 * mode and a wrong title fail separately.
 */
#include "src/app/run_mode.h"

#include <gtest/gtest.h>

#include "lx/core/text/utf8.h"

namespace lx::app {
namespace {

TEST(RunMode, FirstSetOptionInTableOrderWins) {
    // The order of the arguments does not decide, and neither does the title number: --summarize
    // (9) beats --deps (3), yet --deps beats --self-check (4). The viewer has no report title,
    // hence -1.
    struct Case { std::vector<std::wstring> args; RunMode mode; int title; } cases[] = {
        {{}, RunMode::viewer, -1},
        {{L"a.jpg"}, RunMode::viewer, -1},
        {{L"--keys", L"--help"}, RunMode::usage, 0},
        {{L"--keys", L"--system-info"}, RunMode::system_information, 1},
        {{L"--deps", L"--summarize", L"t.csv"}, RunMode::measurement_summary, 9},
        {{L"--deps", L"--self-check"}, RunMode::executable_inspection, 3},
        {{L"--codec-info", L"--self-check"}, RunMode::self_check, 4},
        {{L"--register", L"--install", L"--uninstall"}, RunMode::uninstall, 14},
        {{L"--register", L"--unregister"}, RunMode::unregister, 7},
        {{L"--register", L"--install"}, RunMode::install, 13},
        {{L"--register", L"--codec-info"}, RunMode::register_associations, 6},
        {{L"--codec-info", L"photo.jpg"}, RunMode::codec_information, 5},
        {{L"--bogus", L"--timing"}, RunMode::viewer, -1},
    };
    for (const auto& c : cases) {
        const Options o = parse_options(c.args, option_defaults());
        EXPECT_EQ(run_mode_of(o), c.mode) << (c.args.empty() ? std::string() : lx::core::to_utf8(c.args[0]));
        EXPECT_EQ(report_title_index(c.mode), c.title);
    }
    EXPECT_TRUE(run_mode_needs_imaging_factory(RunMode::self_check));
    EXPECT_TRUE(run_mode_needs_imaging_factory(RunMode::codec_information));
    EXPECT_FALSE(run_mode_needs_imaging_factory(RunMode::usage));
}

}  // namespace
}  // namespace lx::app
