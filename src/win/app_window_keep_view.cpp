// The keep-view command: flips keep the zoom and the position (kept_view.h), so a burst is compared
// at 100 % or at one spot. Turning it on or off re-plans the prefetch, which then decodes the
// neighbours at the size the kept view needs.

#include "src/win/app_window.h"

namespace lx::win {

void AppWindow::toggle_keep_view() {
    kept_view_.toggle(entry_.view, entry_.zoomed_beyond_fit);
    update_plan();
    refresh_texts();
}

}  // namespace lx::win
