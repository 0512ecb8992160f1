#pragma once
// Reading a measurement file whole, and appending to one: only ever appended to, with the header
// first in an empty file, and never written when it starts with another header.

#include <string>
#include <string_view>

#include "lx/core/measure/measurement_csv.h"

namespace lx::win {

// The whole file in `text`; false when it cannot be opened.
bool read_file_text(const std::wstring& path, std::string& text);

enum class CsvWrite { written, failed, refused };

// `rows` (each line ended by CR LF) appended to the file at `path`, created when missing; `header`
// goes first when the file is empty, and a line end when its last line has none. A file whose first
// line is not `header` is left untouched (refused); one that cannot be opened (held by another
// program without sharing, or in a place that cannot be written) or written is `failed`. One write
// for everything appended.
CsvWrite append_csv(const std::wstring& path, std::string_view header, std::string_view rows);

}  // namespace lx::win
