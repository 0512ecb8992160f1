#pragma once
// The measurement CSV files: the start-up timing file (one row per run, a fixed column per start-up
// point) and the transition file (one row per picture change), their headers, the rule for
// appending to a file that already exists, and the reading rules the summary uses. UTF-8, lines
// ended by CR LF, no quoting.

#include <string>
#include <string_view>
#include <vector>

#include "lx/core/measure/timing_probe.h"
#include "lx/core/measure/transition_log.h"

namespace lx::core {

// The start-up points in the order of the timing file's columns. Every row carries all of them,
// 0 for a point that did not happen, so a run that missed one cannot shift later columns.
const std::vector<const char*>& startup_point_names();

// "image,loader,com,window,open,d2d,bitmap,present,total" (no line end).
std::string timing_csv_header();
// The file name, then each start-up point's duration and the total with 3 decimals (no line end).
std::string timing_csv_row(std::string_view image_name, const TimingProbe& startup);

inline constexpr std::string_view transition_csv_header = "image,hit,ms";
// One line per record, each ended by CR LF: name, 1 or 0, milliseconds with 2 decimals.
std::string transition_csv_rows(const std::vector<TransitionRecord>& records);

enum class CsvAppend {
    header_and_rows,  // the file is empty: the header goes first
    rows,             // the file starts with the same header
    refused,          // the file holds something else: it is left untouched
};
// What appending to a file whose first bytes are `start` does; `start` holds at least the first
// line when the file has one.
CsvAppend csv_append_plan(std::string_view start, std::string_view header);

// Lines split on LF, a CR before it dropped; a last line without LF only when not empty.
std::vector<std::string> split_csv_lines(std::string_view text);
// Fields split on every comma; the last field is always present.
std::vector<std::string> split_csv_fields(std::string_view line);

// True for text that can be a CSV at all: well-formed UTF-8 with no control characters but tab,
// CR and LF, whose first line holds a comma. A picture or other binary file is not.
bool is_csv_text(std::string_view text);

enum class CsvKind { unrecognised, timing, transition };
CsvKind classify_csv_header(std::string_view first_line);

// A field is a number only when all of it, and at least one character, is read as one.
bool parse_csv_number(const std::string& field, double& value);

}  // namespace lx::core
