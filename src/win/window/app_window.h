#pragma once
// The one object behind the program's one window. It keeps the window procedure, the presenter
// (Direct2D or GDI), the window thread's imaging factory, the decoded picture cache with its
// prefetch worker, the folder watch, the placement (window_frame.h), the window's timers
// (window_timers.h), the monitor's colour profile (monitor_colour.h), the information panel's file
// facts (panel_facts.h), the animation player, the file commands' parts and the run's measurement
// records (run_measures.h). What is shown is decided by the viewer controller
// (viewer_controller.h): each message becomes one event there, and the window carries out what the
// controller asks of it (the ViewerWindow side below). The entry builds it on its stack and
// destroys it after the message loop.

#include <windows.h>
#include <shellapi.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "lx/core/cache/cache_plan.h"
#include "lx/core/cache/prefetch_cache.h"
#include "lx/core/measure/frame_samples.h"
#include "lx/core/text/info_text.h"
#include "lx/core/input/key_commands.h"
#include "lx/core/measure/memory_samples.h"
#include "lx/core/view/show_state.h"
#include "lx/core/view/viewer_controller.h"
#include "lx/core/view/timers.h"
#include "lx/core/measure/timing_probe.h"
#include "lx/core/measure/transition_log.h"
#include "lx/core/view/viewport.h"
#include "lx/core/window/window_placement.h"
#include "src/reports/early_decode_record.h"
#include "src/win/decode/animation_player.h"
#include "src/win/decode/decode_requests.h"
#include "src/win/decode/decoded_image.h"
#include "src/win/files/folder_header_reader.h"
#include "lx/core/files/undo_stack.h"
#include "src/win/files/file_deletion.h"
#include "src/win/files/file_job.h"
#include "src/win/files/folder_follower.h"
#include "src/win/files/mark_worker.h"
#include "src/win/cache/image_cache.h"
#include "src/win/colour/monitor_colour.h"
#include "src/win/dialogs/rename_box.h"
#include "src/win/files/picture_clipboard.h"
#include "src/win/files/panel_facts.h"
#include "src/win/draw/presenter.h"
#include "src/win/measure/run_measures.h"
#include "src/win/measure/run_records.h"
#include "src/win/measure/start_clock.h"
#include "src/win/window/window_frame.h"
#include "src/win/window/window_messages.h"
#include "src/win/window/window_options.h"
#include "src/win/window/window_timers.h"

namespace lx::win {

inline constexpr wchar_t window_class_name[] = L"VeskWindow";
inline constexpr UINT about_command = 0x10;

class AppWindow final : private lx::core::ViewerWindow {
public:
    explicit AppWindow(const WindowOptions& options = {});
    // Drawing with the given presenter instead of the one the options ask for (a test's own, to
    // see what each paint put on screen).
    AppWindow(const WindowOptions& options, std::unique_ptr<Presenter> presenter);
    ~AppWindow() override;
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
    // Shows the window at once, or, while the first picture opened is still coming, once it (or its
    // own preview, or its failure) is up; but not later than half a second after the process
    // started (first_show.h): then it is shown saying which file it opens, and takes keys meanwhile.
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
    const lx::core::FileList& file_list() const { return controller_.list(); }
    // The folder M moves pictures to and Shift+M copies them to; empty until one is chosen.
    const std::wstring& move_target() const { return move_target_; }
    const lx::core::EntryState& entry() const { return controller_.entry(); }
    lx::core::CacheCounters cache_counters() const { return cache_.counters(); }
    bool cache_decoding() const { return cache_.decoding(); }
    // A copy of the record the cache holds under `key`; false when it holds none.
    bool cached_picture(const lx::core::CacheKey& key, DecodedImage& out) const { return cache_.peek(key, out); }
    std::uint64_t peak_cache_bytes() const { return measures_.peak_cache_bytes; }
    bool first_present_recorded() const { return measures_.first_present_recorded; }
    const std::wstring& title() const { return controller_.title(); }
    const FolderFollower& folder_follower() const { return follower_; }
    // The lines of the text panel on screen; empty when no panel is shown.
    const std::vector<std::wstring>& panel_lines() const { return presenter_->overlay_lines(); }
    // The message drawn in the picture's place; empty when none is.
    const std::vector<std::wstring>& message_lines() const { return presenter_->message_lines(); }
    const lx::core::TransitionLog& transitions() const { return measures_.transitions; }
    // The timers as last set on the window: which run, and how often.
    const lx::core::TimerRecord& timers() const { return timers_.record(); }
    const AnimationPlayer& animation() const { return animation_; }
    const RenameBox& rename_box() const { return rename_; }
    lx::core::Background background() const { return background_; }
    const lx::core::ShowState& show_state() const { return controller_.show_state(); }
    // The decoded size of the picture on screen (smaller than the file's when reduced).
    lx::core::PixelSize picture_decoded_size() const { return controller_.entry().decoded_size; }
    // Plain copies of the measurement records, for the reports printed after the window is gone.
    RunRecords run_records() const;

    // Carries out a command as a key press would; false only for command 0 or an unknown number.
    bool execute(std::int32_t command, bool repeat = false);

    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

private:
    LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam);
    void on_destroy();
    void on_size(WPARAM type);
    void on_paint();
    void on_timer(UINT_PTR id);
    // The first picture took longer than the first show may wait: the window comes up without it.
    void show_before_first_picture();
    void on_window_pos_changed();
    // The cache converts for the monitor's new profile; the picture on screen follows.
    void convert_for_new_profile();
    void on_drop_files(HDROP drop);
    // A message box owned by the window, run as a modal loop.
    void message_box(const std::wstring& text, UINT type);
    // Runs a modal box, dialog or menu of the window: the slideshow waits and the worker's notes
    // and the folder's read are held back until it closes (viewer_controller.h).
    void modal(const std::function<void()>& run);
    // The notes held back while a box was up, posted again.
    void post_held(const lx::core::HeldRelease& release);

    // Input (app_window_input.cpp). True when the message was an input message it handled, with
    // the result to return.
    bool handle_input(UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result);
    lx::core::CommandInput command_input(bool repeat) const;
    // The command the controller hands back, carried out on the picture it names.
    void run(const lx::core::WindowCommand& command);
    // The right-click menu; `at` is the message's screen point.
    void show_command_menu(LPARAM at);

    // The file commands (app_window_files.cpp): open, delete, copy, show in folder.
    void open_chosen();
    void delete_shown(const std::wstring& path);
    void on_delete_done();
    void copy_shown(const std::wstring& path, bool path_only);
    void on_clipboard_rendered();

    // Move, copy and undo (app_window_transfer.cpp).
    // The system's folder dialog; true when a target folder was chosen.
    bool choose_target();
    // The animation, the worker and the clipboard's render let go of `path`; false when one still
    // holds it after its wait.
    bool let_go_for_file_command(const std::wstring& path);
    bool let_go_for_file_command(const std::vector<std::wstring>& files);
    void transfer_shown(const std::wstring& path, bool copy);
    void undo_last();
    void on_file_job_done();
    void on_undone(const lx::core::UndoRecord& record, const FileOutcome& outcome);
    // Renaming the file on screen (app_window_rename.cpp): the box over the window, held as a box
    // is while it is up, and the rename when Enter is typed into it.
    void start_rename(const std::wstring& path);
    void on_rename_key(WPARAM key);
    void commit_rename();
    void end_rename();
    // The background as the menu's row or B chose it, on the presenter from the next paint.
    void set_background(lx::core::Background background);
    // The rename box is up: the window's own input is not the viewer's commands meanwhile.
    bool rename_holds_input(UINT message);
    // The picture's mark (app_window_marks.cpp): read for the picture on screen, written by a command.
    void start_marks();
    void ask_mark();
    void mark_shown(const std::wstring& path, std::int32_t command);
    void save_turn_shown(const std::wstring& path);
    void on_marks_done();

    // Opening and the folder watch's notes (app_window_open.cpp).
    void start_cache(HWND notify, lx::core::PixelSize box);
    // `client` when the presenter puts up pictures laid out for it, else empty.
    lx::core::PixelSize screen_area(lx::core::PixelSize client) const;
    // The client area the worker lays pictures out for.
    void offer_screen_area(lx::core::PixelSize client);
    DisplaySettings display_settings() const;
    void on_folder_changed();
    // The folder's listing read here, for a folder the follower could not follow.
    void list_without_follower();
    // The capture times read since the last note go to the controller, and so do the marks.
    void on_capture_times();
    void on_folder_marks();
    // A WM_DEVICECHANGE: a drive holding the open folder is about to go, went, or stays.
    void on_device_change(WPARAM event, LPARAM data);

    // The panel's lines, its file facts and the animation's frames (app_window_effects.cpp).
    void refresh_overlay();
    void read_panel_facts();
    void on_animation_timer();
    void toggle_animation_pause();
    // Moves the animation to now; a new frame goes to the renderer. True when one did.
    bool advance_animation();

    // The window's own facts (app_window.cpp).
    lx::core::PixelSize client_area() const;
    void apply_timers();
    // One decoded copy of the picture on screen, for the memory samples; empty without --memory.
    PictureSet shown_set() const;

    // --- What the controller asks of the window (app_window_effects.cpp) ---------------------------
    bool is_file(const std::wstring& path) const override;
    lx::core::PathFacts path_facts(const std::wstring& path) const override;
    std::vector<lx::core::ListedFile> list_directory(const std::wstring& folder) const override;
    std::vector<std::wstring> list_folders(const std::wstring& folder) const override;
    void read_capture_times(const std::wstring& folder, std::vector<lx::core::ListedFile> files) override;
    void read_marks(const std::wstring& folder, std::vector<lx::core::ListedFile> files) override;
    void sweep_rejects(std::vector<std::wstring> files, std::int32_t pictures) override;
    lx::core::CachedPut put_cached(const lx::core::CacheKey& key) override;
    std::optional<lx::core::PictureFacts> put_stand_in(const std::wstring& path, lx::core::PreviewNeed need) override;
    std::optional<lx::core::PictureFacts> start_animation(const std::wstring& path) override;
    void stop_animation() override;
    bool renew_box(lx::core::PixelSize box, const lx::core::EntryState& entry) override;
    void place(std::int32_t orientation, const lx::core::ViewState& view) override;
    void take_down() override;
    void show_failure(const std::wstring& path, std::int32_t code) override;
    void failure_box(const std::wstring& path, std::int32_t code) override;
    void empty_folder_box() override;
    void redraw(bool measure) override;
    void texts_changed() override;
    void panel_changed() override;
    void hand_plan(const std::vector<lx::core::PlanItem>& items, std::int32_t current, std::int32_t count,
                   std::int32_t direction) override;
    void timers_changed() override { apply_timers(); }
    void first_picture_up() override;
    void transition_ended(const std::wstring& path, const lx::core::Transition& transition) override;
    void watch_folder(const std::wstring& folder) override;
    void unwatch_folder() override;
    void file_renamed(const std::wstring& old_path, const std::wstring& new_path) override;
    void file_restamped(const std::wstring& path, lx::core::FileStamp old_stamp, lx::core::FileStamp new_stamp) override;
    void list_folder_later() override;
    void close() override;

    // What the entry asked for, counts at least 0; never changed afterwards.
    const WindowOptions options_;
    HWND hwnd_ = nullptr;
    // Drawing, chosen by the drawing options before the window is created; destroyed last.
    std::unique_ptr<Presenter> presenter_;
    Microsoft::WRL::ComPtr<IWICImagingFactory> imaging_factory_;
    // Files other programs add, remove, rename or write come into the list (folder_follower.h).
    FolderFollower follower_;
    // The capture times the date-taken order reads off the files, and the marks the narrowing and
    // the sweep read (folder_header_reader.h).
    FolderHeaderReader capture_times_{fill_capture_time};
    FolderHeaderReader folder_marks_{fill_file_mark};
    ImageCache cache_;
    // What is shown, and everything that decides it (viewer_controller.h).
    lx::core::ViewerController controller_;
    // The facts of the information panel that come from the file (panel_facts.h).
    PanelFacts panel_facts_;
    // Placement, full screen and the first show (window_frame.h).
    WindowFrame frame_;
    // The window's timers as set (window_timers.h).
    WindowTimers timers_;
    // The monitor the window is on and its colour profile (monitor_colour.h).
    MonitorColour monitor_{options_.color};
    // The animated picture on screen; destroyed before the cache.
    AnimationPlayer animation_;
    // The move to the Recycle Bin under way, and whether to ask first (file_deletion.h).
    FileDeletion deletion_{options_.confirm_delete};
    // The copied picture on the clipboard and its render (picture_clipboard.h).
    PictureClipboard clipboard_;
    // The folder M and Shift+M send pictures to.
    std::wstring move_target_{options_.move_target};
    // The move, copy or undo under way on its own thread (file_job.h), and what it is.
    enum class FileCommand { none, move, copy, undo };
    struct PendingFileJob {
        FileCommand command = FileCommand::none;
        std::vector<std::wstring> files;  // the files moved or copied: the picture's, then a pair's RAW
        std::wstring folder;  // the folder it goes to
        std::optional<lx::core::UndoRecord> record;  // the step being undone
    };
    PendingFileJob pending_job_;
    FileJob file_job_;
    // What Ctrl+Z takes back, newest last (undo_stack.h).
    lx::core::UndoStack undo_;
    // The rename box while it is up (rename_box.h).
    RenameBox rename_;
    lx::core::Background background_ = options_.background;
    // Marks read and written off the window's thread (mark_worker.h); destroyed before the cache,
    // whose decodes a write lets go of.
    MarkWorker marks_;
    // The number of the last mark command, which names its step in the undo stack.
    std::uint64_t mark_batch_ = 0;
    // The picture whose mark was last asked for, as listed then.
    std::wstring mark_asked_path_;
    lx::core::FileStamp mark_asked_stamp_;
    // Measurement records and their sampling (run_measures.h); destroyed first.
    RunMeasures measures_{options_.measure_memory};
};

}  // namespace lx::win
