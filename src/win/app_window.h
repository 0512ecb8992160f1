#pragma once
// The one object behind the program's one window. It keeps the window procedure and wires the
// viewer's parts: the presenter (Direct2D or GDI), the window thread's imaging factory, the folder's
// file list, the decoded picture cache with its prefetch worker, the show rules and the record of
// the picture on screen (put there by put_on_screen alone), the placement (window_frame.h), the
// slideshow (slideshow.h) and the window's timers (window_timers.h), the monitor's colour profile
// (monitor_colour.h), the message-box hold-back (box_hold.h), the information panel's file facts
// (panel_facts.h), the animation player and the run's measurement records with their sampling
// (run_measures.h). The entry builds it on its stack and destroys it after the message loop.

#include <windows.h>
#include <shellapi.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "lx/core/box_hold.h"
#include "lx/core/cache_plan.h"
#include "lx/core/prefetch_cache.h"
#include "lx/core/file_list.h"
#include "lx/core/frame_samples.h"
#include "lx/core/info_text.h"
#include "lx/core/kept_view.h"
#include "lx/core/key_commands.h"
#include "lx/core/memory_samples.h"
#include "lx/core/pointer_input.h"
#include "lx/core/preview_choice.h"
#include "lx/core/show_state.h"
#include "lx/core/slideshow.h"
#include "lx/core/waiting_input.h"
#include "lx/core/timers.h"
#include "lx/core/timing_probe.h"
#include "lx/core/transition_log.h"
#include "lx/core/viewport.h"
#include "lx/core/window_placement.h"
#include "src/reports/early_decode_record.h"
#include "src/win/animation_player.h"
#include "src/win/decode_requests.h"
#include "src/win/decoded_image.h"
#include "src/win/file_deletion.h"
#include "src/win/folder_watch.h"
#include "src/win/image_cache.h"
#include "src/win/monitor_colour.h"
#include "src/win/picture_clipboard.h"
#include "src/win/panel_facts.h"
#include "src/win/presenter.h"
#include "src/win/run_measures.h"
#include "src/win/run_records.h"
#include "src/win/start_clock.h"
#include "src/win/window_frame.h"
#include "src/win/window_messages.h"
#include "src/win/window_options.h"
#include "src/win/window_timers.h"

namespace lx::win {

inline constexpr wchar_t window_class_name[] = L"VeskWindow";
inline constexpr UINT about_command = 0x10;

// The show rules' view of the window's cache, and of the clock that times transitions.
class ShowCacheView final : public lx::core::ShowCache {
public:
    explicit ShowCacheView(const ImageCache& cache) : cache_(cache) {}
    bool ready(const lx::core::CacheKey& key) const override { return cache_.holds(key); }
    bool coming(const lx::core::CacheKey& key) const override { return cache_.is_coming(key); }

private:
    const ImageCache& cache_;
};

class QpcShowClock final : public lx::core::ShowClock {
public:
    double now_ms() const override { return qpc_ms(); }
};

class AppWindow {
public:
    explicit AppWindow(const WindowOptions& options = {});
    // Drawing with the given presenter instead of the one the options ask for (a test's own, to
    // see what each paint put on screen).
    AppWindow(const WindowOptions& options, std::unique_ptr<Presenter> presenter);
    ~AppWindow();
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;

    // The clock and recorder of the start-up marks; set before the window is created, either may be null.
    void set_start_probes(const StartClock* clock, lx::core::TimingProbe* probes);

    // Starts the first picture's decode on the worker before the window exists, for the client size
    // the window is going to have. True when prepared.
    bool prepare_first_picture(const std::wstring& path);
    // Registers the class and creates the hidden window; false on any failure.
    bool create_window(HINSTANCE instance);
    // Opens a picture file or a folder in the window (the command-line path or a dropped file).
    void open_path(const std::wstring& path);
    // How the window is to be shown first, for a first picture whose own preview shows it early.
    void set_start_show(int show_command) { start_show_command_ = show_command; }
    void show(int show_command);
    void set_fullscreen(bool on);
    // The colour profile of the monitor the window is now on (read when the window moves to another
    // monitor): the pictures are converted for it again.
    void use_monitor_profile(std::wstring profile);
    // Destroys the window if it still exists, so that its closing work runs, and drops the quit
    // message that this posts: the run is already ending, and a pending quit would close the next
    // message box (a report) at once.
    void destroy();

    HWND hwnd() const { return hwnd_; }
    // The placement to remember, as recorded when the window was destroyed, with the full-screen and
    // overlay state.
    lx::core::ClosingWindow placement_to_remember() const;
    const reports::EarlyDecodeRecord& early_decode() const { return measures_.early; }
    const lx::core::TimingProbe& chain_probe() const { return measures_.chain_probe; }
    // The client size of the last measured redraw when known, else the last non-empty client size.
    reports::ClientSize display_area() const;
    const lx::core::FileList& file_list() const { return list_; }
    const lx::core::EntryState& entry() const { return entry_; }
    lx::core::CacheCounters cache_counters() const { return cache_.counters(); }
    bool cache_decoding() const { return cache_.decoding(); }
    std::uint64_t peak_cache_bytes() const { return measures_.peak_cache_bytes; }
    bool first_present_recorded() const { return measures_.first_present_recorded; }
    const std::wstring& title() const { return title_; }
    // The lines of the text panel on screen; empty when no panel is shown.
    const std::vector<std::wstring>& panel_lines() const { return presenter_->overlay_lines(); }
    // The message drawn in the picture's place; empty when none is.
    const std::vector<std::wstring>& message_lines() const { return presenter_->message_lines(); }
    const lx::core::TransitionLog& transitions() const { return measures_.transitions; }
    // The timers as last set on the window: which run, and how often.
    const lx::core::TimerRecord& timers() const { return timers_.record(); }
    const AnimationPlayer& animation() const { return animation_; }
    const lx::core::ShowState& show_state() const { return show_; }
    // The decoded size of the picture on screen (smaller than the file's when reduced).
    lx::core::PixelSize picture_decoded_size() const { return entry_.decoded_size; }
    // Plain copies of the measurement records, for the reports printed after the window is gone.
    RunRecords run_records() const;

    // Carries out a command; false only for command 0 or an unknown number.
    bool execute(std::int32_t command);
    // Moves `delta` places through the folder, wrapping at the ends; with `load` a picture the worker
    // is still decoding is left to its notification instead of being waited for.
    void navigate(std::int32_t delta, bool load);

    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

private:
    LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam);
    void on_destroy();
    void on_size(WPARAM type);
    void on_paint();
    void on_timer(UINT_PTR id);
    void on_window_pos_changed();
    // The cache converts for the monitor's new profile; the picture on screen follows.
    void convert_for_new_profile();
    void on_drop_files(HDROP drop);
    // A message box owned by the window; see the held-back messages below.
    void message_box(const std::wstring& text, UINT type);
    // Runs a modal box or dialog of the window; see the held-back messages below.
    void modal(const std::function<void()>& run);

    // Input and commands (app_window_input.cpp). True when the message was an input message it
    // handled, with the result to return.
    bool handle_input(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);
    bool overflows() const;
    lx::core::KeyState key_state() const;
    void on_drag(LPARAM lparam);
    void on_wheel(WPARAM wparam, LPARAM lparam);
    void zoom_about_point(std::int32_t steps, float x, float y);
    lx::core::WaitingInput waiting_input() const;
    void record_transition(const lx::core::Transition& transition);
    void on_slideshow_tick();
    void go_to_page(std::int32_t page);
    void rotate(std::int32_t delta);
    // Keeping the view across flips (app_window_keep_view.cpp).
    void toggle_keep_view();
    // The right-click menu (app_window_menu.cpp); `at` is the message's screen point.
    void show_command_menu(LPARAM at);
    // Following the folder (app_window_folder_watch.cpp).
    void watch_folder();
    void on_folder_changed();

    // The file commands (app_window_files.cpp): open, delete, copy, show in folder.
    void open_chosen();
    void delete_shown();
    void on_delete_done();
    void restart_animation(const std::wstring& path);
    void copy_shown(bool path_only);
    void show_shown_in_folder();
    // A file left the folder: its entry leaves the list; when it was the one on screen the next in
    // the direction of travel comes up, and the title, the panel and the prefetch plan follow.
    void remove_listed_file(const std::wstring& path);

    // Opening and showing pictures.
    bool build_list(const std::wstring& path);
    lx::core::PixelSize client_area() const;
    lx::core::PixelSize current_decode_box() const;
    std::uint64_t budget_bytes() const;
    void start_cache(HWND notify, lx::core::PixelSize box);
    // `client` when the presenter puts up pictures laid out for it, else empty.
    lx::core::PixelSize screen_area(lx::core::PixelSize client) const;
    // The client area the worker lays pictures out for.
    void offer_screen_area(lx::core::PixelSize client);
    DisplaySettings display_settings() const;
    enum class PlanTiming { before_show, after_present };
    // With `after_present` and the picture in the cache, the caller hands the prefetch plan over
    // once the picture is on screen.
    bool show_current(bool quiet, PlanTiming plan = PlanTiming::before_show);
    void show_load_error(const std::wstring& path, HRESULT code);
    void on_image_ready();
    // The first picture's preview stands in: the worker's note shows the picture. False when the
    // cache holds it already or the worker will not deliver it, and the window shows it now.
    bool leave_first_picture_to_worker();
    // The picture a flip left to the worker goes up now, the transition it ended recorded.
    void show_pending_now();
    void show_from_cache();
    // Puts a decoded picture on screen, whichever road brought it (the first picture, the cache, a
    // page, an animation's canvas, a stand-in preview); `key` is the cache's variant for `cached`.
    // The caller redraws.
    void put_on_screen(const DecodedImage& image, lx::core::PictureKind kind, const lx::core::CacheKey& key = {});
    // Nothing is drawn any more; the entry's own facts stay.
    void take_down_picture();
    // Puts the current entry's own embedded preview up while the worker decodes the picture (the
    // picture replaces it when it arrives); false when the file has none that `need` accepts.
    bool show_stand_in(lx::core::PreviewNeed need);
    void update_plan();
    // While a key repeats over pictures whose previews stand in, the worker gets no new plan; the
    // key's release (or the window losing the keyboard) hands it over.
    void hold_plan();
    void hand_over_held_plan();
    void request_current();
    void check_resolution();
    void apply_view();
    void redraw_now(bool measure);
    // The title and the text panel, for the state about to be painted; a panel whose lines change is
    // painted again.
    void refresh_texts();
    void refresh_title();
    // The panel's lines for what is shown now (app_window_overlay.cpp).
    void refresh_overlay();
    lx::core::InfoFields info_fields();
    // The window's note: the file facts of the entry on screen are read, and the panel shows them.
    void read_panel_facts();
    bool load_page(std::int32_t page, bool full);
    // Animation (app_window_animation.cpp).
    void start_animation();
    void stop_animation();
    void on_animation_timer();
    void toggle_animation_pause();
    void on_minimize_change(bool minimized);
    // Moves the animation to now; a new frame goes to the renderer. True when one did.
    bool advance_animation();
    // Reads the rest of the folder of a single opened file (the window's own posted note).
    void scan_folder();
    void start_slideshow_once();
    void apply_timers();
    // One decoded copy of the picture on screen, for the memory samples; empty without --memory.
    PictureSet shown_set() const;

    // What the entry asked for, counts at least 0; never changed afterwards.
    const WindowOptions options_;
    // Window.
    HWND hwnd_ = nullptr;
    // Drawing, chosen by the drawing options before the window is created; destroyed last.
    std::unique_ptr<Presenter> presenter_;
    Microsoft::WRL::ComPtr<IWICImagingFactory> imaging_factory_;
    lx::core::FileList list_;
    // Files other programs add or remove come into the list (folder_watch.h).
    FolderWatch folder_watch_;
    ImageCache cache_;
    ShowCacheView cache_view_{cache_};
    QpcShowClock show_clock_;
    // What a flip waits for and which variant is wanted (show_state.h); the picture on screen, its
    // view and turns (viewport.h), put there by put_on_screen alone.
    lx::core::ShowState show_{cache_view_, show_clock_};
    lx::core::EntryState entry_;
    // The view new pictures start at while flips keep it (kept_view.h).
    lx::core::KeptView kept_view_;
    std::wstring title_;
    HRESULT last_paint_result_ = S_OK;

    std::int32_t bytes_per_pixel_ = 4;
    lx::core::PixelSize last_decoded_source_;

    bool folder_scanned_ = false;
    bool info_shown_ = false;

    // Input.
    lx::core::DragTracker drag_;
    std::int32_t wheel_remainder_ = 0;
    bool key_repeating_ = false;  // the key press being handled is the keyboard's auto-repeat
    bool help_shown_ = false;
    // The facts of the information panel that come from the file (panel_facts.h).
    PanelFacts panel_facts_;

    // While a message box is up the slideshow waits and the worker's notes and the folder scan are
    // held back (box_hold.h).
    lx::core::BoxHold box_hold_;

    // Placement and full screen (window_frame.h).
    WindowFrame frame_;
    int start_show_command_ = SW_SHOWNORMAL;

    // Timers: the slideshow's state (slideshow.h) and the window's timers as set (window_timers.h).
    lx::core::Slideshow slideshow_;
    WindowTimers timers_;

    // The monitor the window is on and its colour profile (monitor_colour.h).
    MonitorColour monitor_{options_.color};

    // The animated picture on screen; destroyed before the cache.
    AnimationPlayer animation_;

    // The move to the Recycle Bin under way, and whether to ask first (file_deletion.h).
    FileDeletion deletion_{options_.confirm_delete};
    // The copied picture promised to the clipboard (picture_clipboard.h).
    PictureClipboard clipboard_;

    // Measurement records and their sampling (run_measures.h); destroyed first.
    RunMeasures measures_{options_.measure_memory};
};

}  // namespace lx::win
