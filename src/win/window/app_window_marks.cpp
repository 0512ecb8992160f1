// The picture's mark (Ctrl+1…5, Ctrl+0, X) and the saved turn (Ctrl+S): read for each picture that
// comes on screen and written on the mark worker's thread (mark_worker.h), so that neither a read
// nor a write holds the window up. Each mark written is a step Ctrl+Z takes back (a pair's two
// files one step). A write the viewer made itself restamps the picture (viewer_controller.h): its
// pixels did not change, so it is neither decoded again nor flickers when the folder's news of the
// write comes. A saved turn changes what the file says of its pixels: the picture stays as on
// screen, its turns now the file's, and it decodes anew from the file with them.

#include "lx/core/input/key_commands.h"
#include "lx/core/text/mark_text.h"
#include "src/win/window/app_window.h"

namespace lx::win {
namespace {

// How long a write waits for the worker's decode of the file to end, as Delete does.
constexpr int mark_let_go_wait_ms = 3000;

}  // namespace

void AppWindow::start_marks() {
    marks_.connect(hwnd_, message_marks_done,
                   [this](const std::wstring& path) { cache_.let_go_of_file(path, mark_let_go_wait_ms); });
}

void AppWindow::ask_mark() {
    const lx::core::EntryState& entry = controller_.entry();
    if (hwnd_ == nullptr || entry.path.empty()) return;
    if (entry.path == mark_asked_path_ && entry.stamp == mark_asked_stamp_) return;
    mark_asked_path_ = entry.path;
    mark_asked_stamp_ = entry.stamp;
    if (lx::core::mark_road(lx::core::format_family_of(entry.path)) != lx::core::MarkRoad::none) marks_.read(entry.path);
}

void AppWindow::mark_shown(const std::wstring& path, std::int32_t command) {
    using namespace lx::core;
    if (path.empty() || hwnd_ == nullptr) return;
    PictureMark mark;
    if (command == command_toggle_reject) {
        const std::optional<PictureMark> shown = controller_.shown_mark();
        mark.value = shown && shown->rejected() ? 0 : PictureMark::reject;
    } else {
        mark.value = command - command_mark_none;
    }
    if (mark_road(format_family_of(path)) == MarkRoad::none) {
        message_box(mark_failure_text(path, MarkFailure::no_road, 0), MB_ICONWARNING);
        return;
    }
    // A RAW+JPEG pair is one picture: the JPEG's own metadata and the RAW's sidecar both take the
    // mark, and Ctrl+Z takes both back as one step.
    const std::uint64_t batch = ++mark_batch_;
    for (const std::wstring& file : controller_.files_of(path)) marks_.write(file, mark, batch);
}

void AppWindow::save_turn_shown(const std::wstring& path) {
    const lx::core::EntryState& entry = controller_.entry();
    if (path.empty() || hwnd_ == nullptr || entry.path != path || entry.failed) return;
    // Nothing turned: the file already opens as it is on screen.
    if (entry.quarter_turns == 0) return;
    const lx::core::MarkRoad road = lx::core::mark_road(lx::core::format_family_of(path));
    if (road != lx::core::MarkRoad::jpeg && road != lx::core::MarkRoad::tiff) {
        message_box(lx::core::mark_failure_text(path, lx::core::MarkFailure::no_road, 0, lx::core::WrittenFact::turn),
                    MB_ICONWARNING);
        return;
    }
    marks_.save_turn(path, entry.orientation());
}

void AppWindow::on_marks_done() {
    for (const MarkOutcome& outcome : marks_.take()) {
        if (!outcome.write) {
            controller_.mark_known(outcome.path, outcome.mark);
            continue;
        }
        if (outcome.orientation != 0) {
            if (outcome.written.written) {
                controller_.turn_saved(outcome.path, outcome.orientation);
            } else if (hwnd_ != nullptr) {
                message_box(lx::core::mark_failure_text(outcome.path, outcome.written.failure, outcome.written.code,
                                                        lx::core::WrittenFact::turn),
                            MB_ICONWARNING);
            }
            continue;
        }
        if (outcome.written.written) {
            // Told before the folder's news of the write, which then carries the stamp already known.
            if (!outcome.written.sidecar) {
                controller_.file_rewritten(outcome.path, outcome.written.stamp);
                if (outcome.path == mark_asked_path_) mark_asked_stamp_ = outcome.written.stamp;
            }
            controller_.mark_known(outcome.path, outcome.mark);
            undo_.add_marked(outcome.batch, {outcome.path, outcome.written.before});
        } else if (hwnd_ != nullptr) {
            message_box(lx::core::mark_failure_text(outcome.path, outcome.written.failure, outcome.written.code),
                        MB_ICONWARNING);
        }
    }
}

}  // namespace lx::win
