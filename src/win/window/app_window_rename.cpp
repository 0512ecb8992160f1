// Renaming the file on screen (F2): the box over the window, the name's rules (new_name.h), the
// shell's rename (file_rename.h), and the list and the cache taking the new name. While the box is
// up the window is held as for a box of its own (the slideshow waits, the worker's notes and the
// folder's news wait), and no key, wheel or click of the window reaches the viewer's commands.
// A refused name or a failed rename is said under the box, which stays; the file keeps its name.

#include "lx/core/files/new_name.h"
#include "lx/core/files/path_helpers.h"
#include "lx/core/text/delete_text.h"
#include "lx/core/text/rename_text.h"
#include "src/win/files/file_rename.h"
#include "src/win/window/app_window.h"
#include "src/win/window/dpi.h"

namespace lx::win {
namespace {

// As Delete waits for the worker's decode of the file to let go of it.
constexpr int let_go_wait_ms = 3000;

}  // namespace

void AppWindow::start_rename(const std::wstring& path) {
    if (path.empty() || hwnd_ == nullptr || rename_.is_open()) return;
    controller_.modal_entered();
    if (!rename_.open(hwnd_, path, message_rename_key, client_area(), static_cast<std::uint32_t>(window_dpi(hwnd_)))) {
        post_held(controller_.modal_left());
    }
}

void AppWindow::on_rename_key(WPARAM key) {
    if (!rename_.is_open()) return;
    if (key == rename_box_enter) {
        commit_rename();
    } else {
        end_rename();
    }
}

void AppWindow::end_rename() {
    if (!rename_.is_open()) return;
    rename_.close();
    post_held(controller_.modal_left());
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void AppWindow::commit_rename() {
    const std::wstring path = rename_.path();
    const std::wstring name = rename_.text();
    if (const lx::core::NameProblem problem = lx::core::check_new_name(name); problem != lx::core::NameProblem::none) {
        rename_.say(lx::core::rename_problem_text(problem));
        return;
    }
    if (name == lx::core::file_name(path)) {
        end_rename();  // the same name: nothing to do
        return;
    }
    // The viewer's own readers of the file let go first, as for Delete: an animation reading its
    // frames, the worker's decoder, a render of the copied picture.
    controller_.file_leaving(path);
    const bool let_go = cache_.let_go_of_file(path, let_go_wait_ms) &&
                        clipboard_.let_go_of_file(path, static_cast<int>(clipboard_render_wait_ms));
    const HRESULT hr = let_go ? rename_file(path, name, hwnd_) : lx::core::delete_still_reading;
    if (FAILED(hr)) {
        controller_.file_kept(path);
        rename_.say(lx::core::rename_failure_text(hr));
        return;
    }
    const std::wstring renamed = lx::core::join_path(lx::core::parent_folder(path), name);
    end_rename();
    controller_.file_renamed_here(path, renamed);
    controller_.file_kept(renamed);
}

bool AppWindow::rename_holds_input(UINT message) {
    if (!rename_.is_open()) return false;
    switch (message) {
        case WM_KEYDOWN:
        case WM_CHAR:
            // A key that reached the window: the keyboard goes back to the box.
            rename_.focus();
            return true;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            // A click beside the box leaves it, the name unchanged.
            end_rename();
            return true;
        case WM_LBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
        case WM_MOUSEWHEEL:
        case WM_CONTEXTMENU:
            return true;
        default:
            return false;
    }
}

void AppWindow::set_background(lx::core::Background background) {
    background_ = background;
    presenter_->set_background(background);
    if (hwnd_ != nullptr) InvalidateRect(hwnd_, nullptr, FALSE);
}

}  // namespace lx::win
