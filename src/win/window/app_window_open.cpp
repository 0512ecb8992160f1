// Opening a path fast: the first decode started on the worker before the window exists, for the
// client size the window is going to have; the cache started with the window's decode box, monitor
// profile and screen area; then the controller shows what the worker delivers. Also the folder
// follower's news and the removal of the drive that holds the folder.

#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "lx/core/files/listed_order.h"
#include "lx/core/files/path_helpers.h"
#include "src/win/files/folder_scan.h"
#include "src/win/window/app_window.h"

#include <dbt.h>  // after <windows.h>, which the window's header brings
#include "src/win/window/window_metrics.h"

namespace lx::win {

using lx::core::PixelSize;

namespace {

// How long a drive's removal waits for the worker to finish a decode of the picture on screen.
constexpr int let_go_on_removal_ms = 1000;

}  // namespace

void AppWindow::start_cache(HWND notify, PixelSize box) {
    cache_.start(notify, message_image_ready, box, static_cast<std::uint64_t>(options_.cache_mb) * 1048576u,
                 options_.downscale_quality, monitor_.mode(), monitor_.profile(),
                 static_cast<std::uint32_t>(options_.precision));
}

PixelSize AppWindow::screen_area(PixelSize client) const {
    // Only the GDI presenter puts up a layout made for it; Direct2D scales on its device.
    return options_.presenter.render == lx::core::RenderChoice::gdi ? client : PixelSize{};
}

void AppWindow::offer_screen_area(PixelSize client) { cache_.set_screen_area(screen_area(client)); }

DisplaySettings AppWindow::display_settings() const {
    return {options_.downscale_quality, monitor_.mode(), monitor_.profile(), static_cast<std::uint32_t>(options_.precision)};
}

bool AppWindow::prepare_first_picture(const std::wstring& path) {
    if (path.empty() || hwnd_ != nullptr || !controller_.show_state().first_open_pending()) return false;
    const bool rect_usable = frame_.remembered_rect_usable();
    const lx::core::PlacementRect& remembered = frame_.memory().rect();
    PixelSize predicted;  // unknown in full screen
    if (!options_.fullscreen) {
        const DefaultWindowSize d = default_window_size();
        predicted = lx::core::predicted_client_size(frame_.first_rect(d.outer), true, d.frame, d.client);
    }
    if (options_.decode_fit && !predicted.valid()) return false;
    if (!controller_.build_list(path)) return false;

    if (monitor_.mode() != 0) {
        const RECT r{remembered.x, remembered.y, remembered.x + remembered.width,
                     remembered.y + remembered.height};
        monitor_.move_to(rect_usable ? MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST)
                                     : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY),
                         nullptr);
    }
    const PixelSize box = options_.decode_fit ? lx::core::decode_box(predicted) : PixelSize{};
    start_cache(nullptr, box);
    offer_screen_area(predicted);
    cache_.set_measure_memory(options_.measure_memory);
    cache_.set_measure_stages(options_.timing);
    measures_.early_decode_starts();
    controller_.request_current();
    measures_.early.prepared_before_window = true;
    measures_.early.predicted = {predicted.width, predicted.height};
    return true;
}

void AppWindow::open_path(const std::wstring& path) {
    const bool early = measures_.early.prepared_before_window && controller_.show_state().first_open_pending();
    const PixelSize client = client_area();
    controller_.resized(client);
    const PixelSize box = controller_.decode_box();
    if (monitor_.mode() != 0) monitor_.move_to(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), hwnd_);
    start_cache(hwnd_, box);
    offer_screen_area(client);
    cache_.set_notify_target(hwnd_, message_image_ready);
    cache_.set_measure_memory(options_.measure_memory);
    cache_.set_measure_stages(options_.timing);
    const bool box_changed = cache_.set_decode_box(box.width, box.height);
    const bool profile_changed = cache_.set_monitor_profile(monitor_.profile());
    if (early) {
        measures_.early.actual = {client.width, client.height};
        measures_.early.kept = !box_changed && !profile_changed;
    } else if (controller_.show_state().first_open_pending()) {
        measures_.early_decode_starts();
    }
    // The device target is made, and made ready to present, while the worker decodes.
    if (controller_.show_state().first_open_pending() && hwnd_ != nullptr) presenter_->prepare_device();
    controller_.open(path, early);
}

void AppWindow::on_folder_changed() {
    const double start_ms = qpc_ms();
    // Changes before the first listing count too: the opened file may be written while its first
    // picture decodes. Without a follower (it stopped, or none could start) the note only brings
    // what the controller held while a box was up.
    lx::core::FolderNews news = follower_.following() ? follower_.take_news() : lx::core::FolderNews{};
    // A note whose news an earlier note took along brings nothing.
    if (!news.listing && news.changes.empty() && !news.unreadable) {
        controller_.folder_news(std::move(news));
        return;
    }
    const bool listing = news.listing.has_value();
    controller_.folder_news(std::move(news));
    (listing ? measures_.folder_listings_ms : measures_.folder_changes_ms).push(qpc_ms() - start_ms);
}

void AppWindow::list_without_follower() {
    if (follower_.following()) return;  // a follower started since lists it itself
    lx::core::FolderNews news;
    if (std::optional<std::vector<lx::core::ListedFile>> files = list_files(controller_.list().folder())) {
        news.listing = lx::core::pictures_in_order(std::move(*files));
        news.listing_holds_raw = lx::core::listing_holds_raw(*news.listing);
    } else {
        news.unreadable = true;
    }
    controller_.folder_news(std::move(news));
}

void AppWindow::on_capture_times() {
    std::wstring folder;
    std::vector<lx::core::ListedFile> read = capture_times_.take(folder);
    // Times of a folder left since are of no list.
    if (read.empty() || folder != controller_.list().folder()) return;
    controller_.capture_times(read);
}

void AppWindow::on_folder_marks() {
    std::wstring folder;
    std::vector<lx::core::ListedFile> read = folder_marks_.take(folder);
    if (read.empty() || folder != controller_.list().folder()) return;
    controller_.marks_read(read);
}

void AppWindow::on_device_change(WPARAM event, LPARAM data) {
    // The follower closes its handle on the folder before a removal is granted ...
    if (!follower_.device_change(event, data)) return;
    const std::wstring& path = controller_.entry().path;
    if (path.empty()) return;
    if (event == DBT_DEVICEQUERYREMOVEFAILED) {
        controller_.file_kept(path);  // the drive stays: an animation plays on
        return;
    }
    if (event != DBT_DEVICEQUERYREMOVE) return;
    // ... and the picture on screen lets go of its file: an animation reads its frames from it, and
    // the worker may be decoding it.
    controller_.file_leaving(path);
    cache_.let_go_of_file(path, let_go_on_removal_ms);
}

}  // namespace lx::win
