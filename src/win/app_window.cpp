// The main window's life: creation, showing and full screen (placed by WindowFrame), the messages
// that keep the window alive (paint, size, timers, the worker's note, the deferred folder scan), the
// About item, dropped files and destruction.

#include "src/win/app_window.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "lx/core/window_title.h"
#include "src/win/imaging_factory.h"
#include "src/win/monitor_profile.h"
#include "src/win/window_metrics.h"

namespace lx::win {
namespace {

using lx::core::PixelSize;
using lx::core::PlacementRect;

constexpr UINT copy_global_data = 0x0049;

HICON load_icon(HINSTANCE instance, int cx, int cy) {
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(cx),
                                         GetSystemMetrics(cy), LR_DEFAULTCOLOR));
}

}  // namespace

AppWindow::AppWindow(const WindowOptions& options) : AppWindow(options, make_presenter(options.renderer)) {}

AppWindow::AppWindow(const WindowOptions& options, std::unique_ptr<Presenter> presenter)
    : presenter_(std::move(presenter)),
      start_fullscreen_(options.fullscreen),
      info_shown_(options.info),
      slideshow_ms_(std::max(options.slideshow_ms, 0)),
      auto_advance_(std::max(options.auto_advance, 0)),
      cache_mb_(std::max(options.cache_mb, 0)),
      prefetch_(std::max(options.prefetch, 0)),
      decode_fit_(options.decode_fit),
      downscale_quality_(options.downscale_quality),
      color_(options.color),
      precision_(options.precision),
      measure_memory_(options.measure_memory),
      timing_(options.timing),
      exit_after_first_frame_(options.exit_after_first_frame) {
    frame_.remember(options.placement, options.maximized);
    if (measure_memory_) presenter_->attach_memory_samples(&memory_samples_);
    // Flipping a number of times without an interval flips as fast as pictures can be shown.
    if (auto_advance_ > 0 && slideshow_ms_ == 0) slideshow_ms_ = 1;
}

AppWindow::~AppWindow() { destroy(); }

void AppWindow::set_start_probes(const StartClock* clock, lx::core::TimingProbe* probes) {
    clock_ = clock;
    startup_probe_ = probes;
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

    if (const HMENU menu = GetSystemMenu(hwnd_, FALSE); menu != nullptr) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, about_command, lx::core::about_menu_text().c_str());
    }

    // Files may be dropped from a process of lower integrity. WM_COPYDATA stays filtered: the window
    // never handles it.
    DragAcceptFiles(hwnd_, TRUE);
    ChangeWindowMessageFilterEx(hwnd_, WM_DROPFILES, MSGFLT_ALLOW, nullptr);
    ChangeWindowMessageFilterEx(hwnd_, copy_global_data, MSGFLT_ALLOW, nullptr);

    if (start_fullscreen_) set_fullscreen(true);
    return true;
}

void AppWindow::show(int show_command) {
    if (hwnd_ == nullptr || IsWindowVisible(hwnd_)) return;
    frame_.show(hwnd_, show_command);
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
    return {m.rect(), m.maximized(), m.fullscreen(), info_shown_};
}

reports::ClientSize AppWindow::display_area() const {
    const PixelSize s = measured_client_.valid() ? measured_client_ : last_client_;
    return {s.width, s.height};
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
            break;
        case WM_SYSCOMMAND:
            if ((wparam & 0xFFF0) == about_command) {
                message_box(lx::core::build_about_text(), MB_ICONINFORMATION);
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
            if (boxes_up_ > 0) {
                held_image_ready_ = true;
            } else {
                on_image_ready();
            }
            return 0;
        case message_scan_folder:
            if (boxes_up_ > 0) {
                held_folder_scan_ = true;
            } else {
                scan_folder();
            }
            return 0;
        default:
            if (LRESULT result = 0; handle_input(message, wparam, lparam, result)) return result;
            break;
    }
    return DefWindowProcW(hwnd_, message, wparam, lparam);
}

void AppWindow::message_box(const std::wstring& text, UINT type) {
    ++boxes_up_;
    apply_timers();
    MessageBoxW(hwnd_, text.c_str(), lx::core::program_caption, type);
    --boxes_up_;
    apply_timers();
    if (boxes_up_ > 0 || hwnd_ == nullptr) return;
    if (held_image_ready_) PostMessageW(hwnd_, message_image_ready, 0, 0);
    if (held_folder_scan_) PostMessageW(hwnd_, message_scan_folder, 0, 0);
    held_image_ready_ = false;
    held_folder_scan_ = false;
}

void AppWindow::on_destroy() {
    sample_before_destroy();
    frame_.closing(hwnd_);
    cache_.stop();
    slideshow_on_ = false;
    resize_pending_ = false;
    stop_animation();
    presenter_->discard_device_resources();
    PostQuitMessage(0);
}

void AppWindow::on_size(WPARAM type) {
    PixelSize size = client_area();
    if (size.valid()) {
        last_client_ = size;
    } else {
        size = {};
    }
    frame_.sized(hwnd_, type == SIZE_MINIMIZED);
    on_minimize_change(type == SIZE_MINIMIZED);
    presenter_->resize(size);
    if (presenter_->has_picture()) {
        entry_.view = lx::core::clamp_pan(entry_.view, presenter_->display_size(), size);
        presenter_->set_view(entry_.view);
    }
    // Every size message restarts the wait for the size to settle.
    resize_pending_ = true;
    timers_.forget(lx::core::timer_resize_settled);
    apply_timers();
}

void AppWindow::on_paint() {
    // The panel and the title say what this paint shows, whatever changed since they were last set
    // (a resize, a better variant, an animation's start).
    refresh_texts();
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
    sample_after_paint();

    const HRESULT drawn = presenter_->last_error();
    if (clock_ != nullptr && startup_probe_ != nullptr && !first_present_recorded_ && SUCCEEDED(drawn)) {
        startup_probe_->mark("present", clock_->now_ms());
        first_present_recorded_ = true;
        if (exit_after_first_frame_) PostQuitMessage(0);
    }
    if (drawn != last_paint_result_) {
        last_paint_result_ = drawn;
        refresh_title();
    }
}

void AppWindow::on_timer(UINT_PTR id) {
    if (id == static_cast<UINT_PTR>(lx::core::timer_id(lx::core::timer_slideshow))) {
        // A tick already queued when a box came up waits with the slideshow.
        if (boxes_up_ == 0) on_slideshow_tick();
    } else if (id == static_cast<UINT_PTR>(lx::core::timer_id(lx::core::timer_resize_settled))) {
        resize_pending_ = false;
        apply_timers();
        check_resolution();
    } else if (id == static_cast<UINT_PTR>(lx::core::timer_id(lx::core::timer_raw_upgrade))) {
        // A camera RAW file's small embedded preview is on screen: ask for the sensor decode once.
        if (show_.request_sensor(presenter_->raw_preview())) {
            update_plan();
            show_from_cache();
        }
        apply_timers();
    } else if (id == static_cast<UINT_PTR>(lx::core::timer_id(lx::core::timer_animation_frame))) {
        on_animation_timer();
    }
}

void AppWindow::on_window_pos_changed() {
    if (color_ == 0) return;
    const HMONITOR monitor = MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST);
    if (monitor == profile_monitor_) return;
    profile_monitor_ = monitor;
    use_monitor_profile(profile_for_window(hwnd_));
}

void AppWindow::use_monitor_profile(std::wstring profile) {
    if (color_ == 0 || profile == monitor_profile_) return;
    monitor_profile_ = std::move(profile);
    if (cache_.set_monitor_profile(monitor_profile_)) {
        // The picture on screen is handed over again once the worker has converted it anew.
        show_.forget_shown();
        update_plan();
        show_from_cache();
    }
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
    if (!name.empty()) open_path(name);
}

void AppWindow::apply_timers() {
    if (hwnd_ == nullptr) return;
    struct Sink : lx::core::TimerSink {
        HWND window;
        explicit Sink(HWND w) : window(w) {}
        void set_timer(int id, std::int32_t interval) override {
            SetTimer(window, static_cast<UINT_PTR>(id), static_cast<UINT>(interval), nullptr);
        }
        void kill_timer(int id) override { KillTimer(window, static_cast<UINT_PTR>(id)); }
    } sink(hwnd_);
    lx::core::TimerInputs in;
    in.has_window = true;
    in.minimized = IsIconic(hwnd_) != 0;
    in.slideshow_on = slideshow_on_ && boxes_up_ == 0;
    in.slideshow_interval_set = slideshow_ms_ > 0;
    in.slideshow_interval = slideshow_ms_;
    in.resize_pending = resize_pending_;
    in.raw_preview = presenter_->raw_preview();
    in.raw_preview_full = presenter_->raw_preview_full();
    in.sensor_requested = show_.sensor_requested();
    in.has_path = !entry_.path.empty();
    in.animated = animation_.active();
    in.paused = animation_.paused();
    in.frame_delay = static_cast<std::int32_t>(std::min<std::int64_t>(animation_delay_ms_, INT32_MAX));
    lx::core::apply_timers(in, timers_, sink);
}

}  // namespace lx::win
