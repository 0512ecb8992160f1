#pragma once
// What became of the first picture's decode that was started before the window existed: the
// window fills it in, the post-run reports read it.

#include <cstdint>

namespace lx::reports {

struct ClientSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct EarlyDecodeRecord {
    bool prepared_before_window = false;
    bool kept = false;     // the early decode was used as it was
    ClientSize predicted;  // the client size foreseen before the window existed
    ClientSize actual;     // the client size the window really had
};

}  // namespace lx::reports
