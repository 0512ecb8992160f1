// The main window's life: creation, showing and full screen (placed by WindowFrame), the messages
// that keep the window alive (paint, size, timers, the worker's note, the deferred folder read),
// modal loops, the About item, dropped files and destruction.

#include "src/win/window/app_window.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "lx/core/text/opening_text.h"
#include "lx/core/text/window_title.h"
#include "lx/core/window/first_show.h"
#include "src/win/files/absolute_path.h"
#include "src/win/decode/imaging_factory.h"
#include "src/win/window/dpi.h"
#include "src/win/window/window_metrics.h"

namespace lx::win {
namespace {

using lx::core::PixelSize;
using lx::core::PlacementRect;

constexpr UINT copy_global_data = 0x0049;

HICON load_icon(HINSTANCE instance, int cx, int cy) {
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(cx),
                                         GetSystemMetrics(cy), LR_DEFAULTCOLOR));
}

WindowOptions counts_at_least_zero(WindowOptions options) {
    options.cache_mb = std::max(options.cache_mb, 0);
    options.prefetch = std::max(options.prefetch, 0);
    options.slideshow_ms = std::max(options.slideshow_ms, 0);
    options.auto_advance = std::max(options.auto_advance, 0);
    return options;
}

// Under Wine a frame painted through GDI reaches the X server only once the thread finds its
// message queue empty (GdiFlush does not send it), so whatever follows a paint in the same message
// would hold the picture back. Asking for a message that is never posted finds the queue empty and
// sends the frame at once; on Windows the paint's GdiFlush has already handed it over and the
// question costs nothing.
void put_frame_out() {
    MSG none;
    PeekMessageW(&none, nullptr, message_never_posted, message_never_posted, PM_NOREMOVE | PM_NOYIELD);
}

class QpcShowClock final : public lx::core::ShowClock {
public:
    double now_ms() const override { return qpc_ms(); }
};
const QpcShowClock show_clock;

lx::core::ViewerOptions viewer_options(const WindowOptions& o) {
    lx::core::ViewerOptions v;
    v.decode_fit = o.decode_fit;
    v.prefetch = o.prefetch;
    v.budget = static_cast<std::uint64_t>(o.cache_mb) * 1048576u;
    v.exit_after_first_frame = o.exit_after_first_frame;
    v.keep_view = o.keep_view;
    v.sort = o.sort;
    v.info = o.info;
    v.slideshow_ms = o.slideshow_ms;
    v.auto_advance = o.auto_advance;
    v.enlarge_small = o.enlarge_small;
    v.wheel_job = o.wheel_job;
    return v;
}

}  // namespace

AppWindow::AppWindow(const WindowOptions& options) : AppWindow(options, make_presenter(options.presenter)) {}

AppWindow::AppWindow(const WindowOptions& options, std::unique_ptr<Presenter> presenter)
    : options_(counts_at_least_zero(options)),
      presenter_(std::move(presenter)),
      controller_(*this, cache_, show_clock, viewer_options(options_)) {
    frame_.remember(options.placement, options.maximized);
    if (measures_.memory_on) presenter_->attach_memory_samples(&measures_.memory_samples);
}

AppWindow::~AppWindow() { destroy(); }

void AppWindow::set_start_probes(const StartClock* clock, lx::core::TimingProbe* probes) {
    measures_.clock = clock;
    measures_.startup_probe = probes;
    presenter_->attach_probes(clock, probes);
}

bool AppWindow::create_window(HINSTANCE instance) {
    WNDCLASSEXW wc{sizeof wc};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &AppWindow::window_proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = load_icon(instance, SM_CXICON, SM_CYICON);
    wc.hIconSm = load_icon(instance, SM_CXSMICON, SM_CYSMICON);
    wc.lpszClassName = window_class_name;
    // A second window object in the same process finds the class already there.
    if (RegisterClassExW(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;

    if (FAILED(presenter_->initialize())) return false;
    if (FAILED(create_imaging_factory(imaging_factory_))) return false;

    const PlacementRect at = frame_.first_rect(default_window_size().outer);
    // The window procedure binds hwnd_ on WM_NCCREATE.
    if (CreateWindowExW(0, window_class_name, lx::core::program_caption, WS_OVERLAPPEDWINDOW, at.x, at.y, at.width,
                        at.height, nullptr, nullptr, instance, this) == nullptr) {
        hwnd_ = nullptr;
        return false;
    }
    presenter_->attach_window(hwnd_, client_area());
    presenter_->set_background(background_);
    start_marks();

    if (const HMENU menu = GetSystemMenu(hwnd_, FALSE); menu != nullptr) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, about_command, lx::core::about_menu_text().c_str());
    }

    // Files may be dropped from a process of lower integrity. WM_COPYDATA stays filtered: the window
    // never handles it.
    DragAcceptFiles(hwnd_, TRUE);
    ChangeWindowMessageFilterEx(hwnd_, WM_DROPFILES, MSGFLT_ALLOW, nullptr);
    ChangeWindowMessageFilterEx(hwnd_, copy_global_data, MSGFLT_ALLOW, nullptr);

    if (options_.fullscreen) set_fullscreen(true);
    return true;
}

void AppWindow::show(int show_command) {
    if (hwnd_ == nullptr || IsWindowVisible(hwnd_)) return;
    // A window shown before its first picture would show an empty frame first; a picture slower
    // than the first show's deadline has the window come up before it, saying what it opens.
    if (controller_.awaiting_first_picture()) {
        frame_.hold_show(show_command);
        const std::uint32_t wait =
            lx::core::first_show_wait_ms(measures_.clock != nullptr ? measures_.clock->now_ms() : 0.0);
        if (wait > 0 && SetTimer(hwnd_, first_show_timer_id, wait, nullptr) != 0) return;
        show_before_first_picture();
        return;
    }
    frame_.show(hwnd_, show_command);
}

void AppWindow::show_before_first_picture() {
    const std::optional<int> held = frame_.take_held_show();
    if (!held) return;
    presenter_->set_message(lx::core::opening_message_lines(controller_.show_state().pending_key().path));
    // These frames are not the first picture's: the presenter's first-frame marks (and the window's
    // "present") wait for that one. The clock stays, so the device set-up is still timed.
    presenter_->attach_probes(measures_.clock, nullptr);
    measures_.shown_before_first_picture();
    frame_.show(hwnd_, *held);
}

void AppWindow::set_fullscreen(bool on) { frame_.set_fullscreen(hwnd_, on); }

void AppWindow::destroy() {
    if (hwnd_ == nullptr) return;
    DestroyWindow(hwnd_);
    MSG quit;
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

lx::core::ClosingWindow AppWindow::placement_to_remember() const {
    const lx::core::PlacementMemory& m = frame_.memory();
    return {m.rect(),
            m.maximized(),
            m.fullscreen(),
            controller_.info_shown(),
            deletion_.ask_first(),
            controller_.kept_view().on(),
            controller_.sort(),
            move_target_,
            background_,
            controller_.enlarge_small(),
            controller_.wheel_job()};
}

reports::ClientSize AppWindow::display_area() const { return measures_.display_area(); }

RunRecords AppWindow::run_records() const { return measures_.records(cache_.counters()); }

PictureSet AppWindow::shown_set() const {
    if (!measures_.memory_on) return {};
    return picture_set(controller_.entry(), options_.decode_fit, controller_.decode_box(),
                       controller_.entry().bit_depth > 8 ? 8 : 4);
}

PixelSize AppWindow::client_area() const {
    RECT r{};
    if (hwnd_ == nullptr || !GetClientRect(hwnd_, &r)) return {};
    return {r.right - r.left, r.bottom - r.top};
}

LRESULT CALLBACK AppWindow::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<AppWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        self->hwnd_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        return DefWindowProcW(window, message, wparam, lparam);
    }
    auto* self = reinterpret_cast<AppWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
    if (message == WM_NCDESTROY) {
        // The object may outlive its window; nothing reaches it through the handle any more.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    // No exception may unwind into the system's code that called us. The roads that allocate much
    // (decoding, the animation canvas, the folder's names) turn a failure into a value themselves;
    // anything else left over ends this message as the default handling would.
    try {
        return self->handle_message(message, wparam, lparam);
    } catch (...) {
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

LRESULT AppWindow::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_DESTROY:
            on_destroy();
            return 0;
        case WM_SIZE:
            on_size(wparam);
            return 0;
        case WM_PAINT:
            on_paint();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // all drawing is the presenter's
        case WM_TIMER:
            on_timer(wparam);
            return 0;
        case WM_WINDOWPOSCHANGED:
            on_window_pos_changed();
            rename_.place(client_area(), static_cast<std::uint32_t>(window_dpi(hwnd_)));
            break;
        case WM_SYSCOMMAND:
            if ((wparam & 0xFFF0) == about_command) {
                execute(lx::core::command_about);
                return 0;
            }
            break;
        case WM_DROPFILES:
            on_drop_files(reinterpret_cast<HDROP>(wparam));
            return 0;
        case WM_DPICHANGED: {
            const RECT* r = reinterpret_cast<const RECT*>(lparam);
            SetWindowPos(hwnd_, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case message_image_ready:
            if (controller_.note_now(lx::core::HeldNote::image_ready)) controller_.image_ready();
            measures_.cache_holds(cache_.total_bytes());
            return 0;
        case message_list_folder:
            list_without_follower();
            return 0;
        case message_delete_done:
            on_delete_done();
            return 0;
        case message_file_job_done:
            on_file_job_done();
            return 0;
        case message_marks_done:
            on_marks_done();
            return 0;
        case WM_RENDERFORMAT:
            clipboard_.render(static_cast<UINT>(wparam));
            return 0;
        case WM_RENDERALLFORMATS:
            clipboard_.render_all(hwnd_);
            return 0;
        case WM_DESTROYCLIPBOARD:
            clipboard_.released();
            return 0;
        case message_clipboard_rendered:
            on_clipboard_rendered();
            return 0;
        case message_folder_changed:
            on_folder_changed();
            return 0;
        case message_capture_times:
            on_capture_times();
            return 0;
        case message_folder_marks:
            on_folder_marks();
            return 0;
        case WM_DEVICECHANGE:
            on_device_change(wparam, lparam);
            return TRUE;  // a removal is never refused: the folder's handle lets go first
        case message_read_panel_facts:
            read_panel_facts();
            return 0;
        case message_tile_arrived:
            InvalidateRect(hwnd_, nullptr, FALSE);
            return 0;
        case message_rename_key:
            on_rename_key(wparam);
            return 0;
        case WM_SETFOCUS:
            // The keyboard stays with the rename box while it is up.
            if (rename_.is_open()) {
                rename_.focus();
                return 0;
            }
            break;
        default:
            if (LRESULT result = 0; handle_input(message, wparam, lparam, result)) return result;
            break;
    }
    return DefWindowProcW(hwnd_, message, wparam, lparam);
}

void AppWindow::message_box(const std::wstring& text, UINT type) {
    modal([&] { MessageBoxW(hwnd_, text.c_str(), lx::core::program_caption, type); });
}

void AppWindow::modal(const std::function<void()>& run) {
    controller_.modal_entered();
    run();
    post_held(controller_.modal_left());
}

void AppWindow::post_held(const lx::core::HeldRelease& release) {
    if (hwnd_ == nullptr) return;
    if (release.image_ready) PostMessageW(hwnd_, message_image_ready, 0, 0);
    // The controller held the folder's news; the follower's message brings them (and any newer).
    if (release.folder_news) PostMessageW(hwnd_, message_folder_changed, 0, 0);
}

void AppWindow::on_destroy() {
    measures_.closing(controller_.entry().path, shown_set());
    frame_.closing(hwnd_);
    follower_.stop();
    capture_times_.stop();
    folder_marks_.stop();
    // A decode under way is not waited for here: a codec call cannot be cut short, and the window
    // closed at once must not hang on one (a very large picture may take seconds). The cache's
    // destructor joins the worker; a program that ends while a decode still runs does not wait
    // for it at all (entry_win.cpp).
    cache_.ask_to_stop();
    controller_.closing();
    timers_.resize_settled();
    stop_animation();
    presenter_->discard_device_resources();
    if (hwnd_ != nullptr) KillTimer(hwnd_, first_show_timer_id);
    PostQuitMessage(0);
}

void AppWindow::on_size(WPARAM type) {
    PixelSize size = client_area();
    measures_.client_sized(size);
    if (!size.valid()) size = {};
    frame_.sized(hwnd_, type == SIZE_MINIMIZED);
    if (animation_.window_minimised(type == SIZE_MINIMIZED, GetTickCount64())) advance_animation();
    presenter_->resize(size);
    offer_screen_area(size);
    controller_.resized(size);
    rename_.place(size, static_cast<std::uint32_t>(window_dpi(hwnd_)));
    timers_.resized();
    apply_timers();
}

void AppWindow::on_paint() {
    // The panel and the title say what this paint shows, whatever changed since they were last set
    // (a resize, a better variant, an animation's start). The title follows the frame: setting it
    // costs milliseconds that the picture does not wait for.
    refresh_overlay();
    {
        // EndPaint on every road out of the paint, a thrown one included.
        struct PaintScope {
            HWND window;
            PAINTSTRUCT ps{};
            explicit PaintScope(HWND w) : window(w) { BeginPaint(window, &ps); }
            ~PaintScope() { EndPaint(window, &ps); }
            PaintScope(const PaintScope&) = delete;
            PaintScope& operator=(const PaintScope&) = delete;
        } scope(hwnd_);
        presenter_->paint();
    }
    // The device is made by a paint at the latest: the worker's full-size decodes keep within it.
    cache_.set_largest_picture(presenter_->largest_picture());
    cache_.set_tiles(presenter_->draws_tiles());
    put_frame_out();
    measures_.painted(shown_set());

    const HRESULT drawn = presenter_->last_error();
    // A window shown before its first picture has not presented it yet.
    if (SUCCEEDED(drawn) && !controller_.awaiting_first_picture() && measures_.presented() &&
        options_.exit_after_first_frame) {
        PostQuitMessage(0);
    }
    controller_.painted(drawn);
    if (std::wstring text; controller_.retitle(text)) SetWindowTextW(hwnd_, text.c_str());
}

void AppWindow::on_timer(UINT_PTR id) {
    if (id == first_show_timer_id) {
        KillTimer(hwnd_, first_show_timer_id);
        if (controller_.awaiting_first_picture()) show_before_first_picture();
    } else if (id == static_cast<UINT_PTR>(lx::core::timer_id(lx::core::timer_slideshow))) {
        measures_.offer_heaviest(controller_.entry().path, shown_set());
        controller_.slideshow_tick();
    } else if (id == static_cast<UINT_PTR>(lx::core::timer_id(lx::core::timer_resize_settled))) {
        timers_.resize_settled();
        apply_timers();
        controller_.size_settled();
    } else if (id == static_cast<UINT_PTR>(lx::core::timer_id(lx::core::timer_raw_upgrade))) {
        controller_.raw_upgrade_due();
    } else if (id == static_cast<UINT_PTR>(lx::core::timer_id(lx::core::timer_animation_frame))) {
        on_animation_timer();
    }
}

void AppWindow::on_window_pos_changed() {
    if (monitor_.mode() == 0) return;
    if (monitor_.move_to(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), hwnd_)) convert_for_new_profile();
}

void AppWindow::use_monitor_profile(std::wstring profile) {
    if (monitor_.use(std::move(profile))) convert_for_new_profile();
}

void AppWindow::convert_for_new_profile() {
    // The picture on screen is handed over again once the worker has converted it anew.
    if (cache_.set_monitor_profile(monitor_.profile())) controller_.pictures_redone();
}

void AppWindow::on_drop_files(HDROP drop) {
    // The name is read at its full length, however long.
    const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
    std::wstring name;
    if (length > 0) {
        name.resize(length + 1);
        name.resize(DragQueryFileW(drop, 0, name.data(), length + 1));
    }
    DragFinish(drop);
    if (!name.empty()) open_path(absolute_path(name));
}

void AppWindow::apply_timers() {
    if (hwnd_ == nullptr) return;
    const lx::core::EntryState& entry = controller_.entry();
    const lx::core::Slideshow& slideshow = controller_.slideshow();
    lx::core::TimerInputs in;
    in.minimized = IsIconic(hwnd_) != 0;
    in.slideshow_on = slideshow.on() && !controller_.modal_up();
    in.slideshow_interval_set = slideshow.interval_ms() > 0;
    in.slideshow_interval = slideshow.interval_ms();
    in.raw_preview = entry.raw_preview;
    in.raw_preview_full = entry.raw_preview_full;
    in.sensor_requested = controller_.show_state().sensor_requested();
    in.has_path = !entry.path.empty();
    in.animated = animation_.active();
    in.paused = animation_.paused();
    in.frame_delay = static_cast<std::int32_t>(std::min<std::int64_t>(animation_.frame_delay_ms(), INT32_MAX));
    timers_.apply(hwnd_, in);
}

}  // namespace lx::win
