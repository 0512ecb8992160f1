#pragma once
// A message box runs its own message loop, and a show must not be entered half-way through a box
// that the show itself put up. So while any box is up, the worker's "picture ready" note and the
// folder's news are held back (each at most once, however often it came), and delivered when the
// last box closes; the slideshow waits meanwhile. The window asks before it handles the worker's
// note; the controller holds the folder's news itself.

#include <cstdint>

namespace lx::core {

enum class HeldNote { image_ready, folder_news };

// The notes to deliver once the last box is closed.
struct HeldRelease {
    bool image_ready = false;
    bool folder_news = false;
};

class BoxHold {
public:
    void box_opened() { ++boxes_up_; }
    // Nothing to deliver while another box is still up.
    HeldRelease box_closed();
    // True when the note is to be handled now; false when it is held back.
    bool handle_now(HeldNote note);
    bool box_up() const { return boxes_up_ > 0; }

private:
    std::int32_t boxes_up_ = 0;
    HeldRelease held_;
};

}  // namespace lx::core
