/*
 * Stores each change as its UTF-8 file name, elapsed milliseconds and cache hit, and turns further
 * ones away at the bound.
 */
#include "lx/core/measure/transition_log.h"

#include "lx/core/files/path_helpers.h"
#include "lx/core/text/utf8.h"

namespace lx::core {

TransitionLog::TransitionLog() { records_.reserve(max_transitions); }

bool TransitionLog::record(std::wstring_view path, double start_ms, double now_ms, bool hit) {
    if (full()) return false;
    records_.push_back({to_utf8(file_name(path)), now_ms - start_ms, hit});
    return true;
}

}  // namespace lx::core
