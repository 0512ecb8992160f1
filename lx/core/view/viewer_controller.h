#pragma once
// What the viewer shows, decided in one place. The controller owns the folder list, the record of
// the picture on screen, the show rules (show_state.h), the kept view, the slideshow, the modal
// loops under way and the inputs of the prefetch plan. The window turns each message into one event
// here (a flip, a key let go, a worker's note, a listing that changed, a view change, a resize, a
// command) and carries out what the controller asks of it through `ViewerWindow`: put this cached
// picture or this stand-in up, take the picture down, draw a failure's message, redraw, refresh the
// texts, hand the worker a plan, start an animation, run a command on a path. Nothing here waits or
// decodes, so every rule runs natively, and the tests tell the controller short stories and read
// the effects it asked for.
//
// A flip's steps are named in `flip`: the list moves, vanished files are dropped, the picture comes
// from the cache when it is ready; when it is not, its own preview stands in, or the old picture
// stays while the title and the panel say which picture is coming, and the worker's note puts it
// up. The window thread never decodes the picture and never waits for the worker.
//
// A held key: the screen leads and the position follows. A repeat that arrives while the picture
// of the last step (or its stand-in) is not yet on screen moves no further, and a held key stops
// at the end of the folder: only a new press wraps.
//
// The folder is followed from the moment it is opened (folder_news.h): the follower's listing and
// then its changes, each applied at the cost of one search and one insert or erase. The picture
// on screen stays when another program removes its file (the title says it was deleted, the list
// and its count are right at once, and the next flip goes on from where it stood), follows a
// rename, and is decoded anew when its file is written; a folder that cannot be read is said so,
// never shown as empty.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lx/core/view/box_hold.h"
#include "lx/core/cache/cache_plan.h"
#include "lx/core/files/file_list.h"
#include "lx/core/files/mark_narrowing.h"
#include "lx/core/text/info_text.h"
#include "lx/core/view/kept_view.h"
#include "lx/core/input/pointer_input.h"
#include "lx/core/decode/preview_choice.h"
#include "lx/core/view/show_state.h"
#include "lx/core/view/slideshow.h"
#include "lx/core/view/viewport.h"
#include "lx/core/text/window_title.h"

namespace lx::core {

// The window's answer when asked to put a cached variant up.
struct CachedPut {
    enum class Status : std::int32_t {
        shown,    // on the presenter now, with `facts`
        failed,   // the cache holds the decode's failure `code`, or the presenter cannot hold it
        absent,   // not in the cache (any more)
    };
    Status status = Status::absent;
    std::int32_t code = 0;
    PictureFacts facts;
    bool wide_pixels = false;  // 16 bits a channel
};

// What a path is, from one query of its attributes.
struct PathFacts {
    bool directory = false;
    FileStamp stamp;  // a file's size and write time; unknown for a folder or a path not there
};

// What the controller asks of the window: a few questions, then effects carried out in the order
// asked. The window's implementation is thin; the tests record the calls.
class ViewerWindow {
public:
    virtual ~ViewerWindow() = default;

    // --- Questions ------------------------------------------------------------------------------
    virtual bool is_file(const std::wstring& path) const = 0;
    virtual PathFacts path_facts(const std::wstring& path) const = 0;
    // The files of a folder with their stamps, as the system lists them (unsorted).
    virtual std::vector<ListedFile> list_directory(const std::wstring& folder) const = 0;
    // The names of the folders in `folder` (hidden and system ones left out), in any order.
    virtual std::vector<std::wstring> list_folders(const std::wstring& folder) const = 0;

    // --- Effects ------------------------------------------------------------------------------
    // The cache's variant `key` goes to the presenter, when the cache holds it and it may go on screen.
    virtual CachedPut put_cached(const CacheKey& key) = 0;
    // The file's own preview, when it has one that `need` accepts, goes to the presenter.
    virtual std::optional<PictureFacts> put_stand_in(const std::wstring& path, PreviewNeed need) = 0;
    // An animation's first frame goes to the presenter, its canvas's facts returned; none when the
    // file does not animate.
    virtual std::optional<PictureFacts> start_animation(const std::wstring& path) = 0;
    virtual void stop_animation() = 0;
    // The window grew past the pictures decoded for it: true when the cache takes the new decode
    // box `box`, or, on a presenter that shows pictures laid out for the window, redoes the
    // pictures that `entry` shows laid out for a smaller window.
    virtual bool renew_box(PixelSize box, const EntryState& entry) = 0;
    // The orientation and the view the presenter draws the picture with.
    virtual void place(std::int32_t orientation, const ViewState& view) = 0;
    // Nothing is drawn any more.
    virtual void take_down() = 0;
    // Drawn in the picture's place: why `path` could not be shown.
    virtual void show_failure(const std::wstring& path, std::int32_t code) = 0;
    // The same in a box, for a picture the user opened by a command of his own.
    virtual void failure_box(const std::wstring& path, std::int32_t code) = 0;
    // The folder has no pictures (a box; not in a run that ends by itself).
    virtual void empty_folder_box() = 0;
    // Paints now; `measure` times the paint for the frame statistics (a view the user changed).
    virtual void redraw(bool measure) = 0;
    // The title and the panel are to be built again from `title_fields` and `info_fields`.
    virtual void texts_changed() = 0;
    // The panel is to be built again for the frame about to be painted; the title follows that
    // paint, so that the frame does not wait for it.
    virtual void panel_changed() = 0;
    // The worker's new plan; an empty one starts and evicts nothing.
    virtual void hand_plan(const std::vector<PlanItem>& items, std::int32_t current, std::int32_t count,
                           std::int32_t direction) = 0;
    // The window's timers are to be set again (timer_inputs).
    virtual void timers_changed() = 0;
    // The first picture (or its stand-in, or its failure) is up: the window may be shown.
    virtual void first_picture_up() = 0;
    // A flip's transition ended with `path` on screen.
    virtual void transition_ended(const std::wstring& path, const Transition& transition) = 0;
    // The folder's changes are to be followed from now on, in place of any folder followed before;
    // they come back as `folder_news`.
    virtual void watch_folder(const std::wstring& folder) = 0;
    // No folder is followed any more: nothing of the folder left comes as `folder_news`.
    virtual void unwatch_folder() = 0;
    // Another program renamed the file on screen: the cache keeps its pictures under the new name.
    virtual void file_renamed(const std::wstring& old_path, const std::wstring& new_path) = 0;
    // The viewer rewrote the file's metadata, its pixels unchanged: the cache keeps its pictures
    // under the new stamp.
    virtual void file_restamped(const std::wstring& path, FileStamp old_stamp, FileStamp new_stamp) = 0;
    // The folder followed is to be listed off the window's thread; the listing comes back as
    // `folder_news`. Asked once the first picture of an opened file is on screen.
    virtual void list_folder_later() = 0;
    // The capture times of `files` (name and stamp) in `folder` are to be read off the window's
    // thread, from their headers; they come back as `capture_times`. A file asked for before under
    // the same stamp is not read again.
    virtual void read_capture_times(const std::wstring& folder, std::vector<ListedFile> files) = 0;
    // The marks of `files` in `folder` are to be read off the window's thread, from their headers
    // (a RAW's from its sidecar); they come back as `marks_read`. As for the capture times.
    virtual void read_marks(const std::wstring& folder, std::vector<ListedFile> files) = 0;
    // The sweep of the rejects asked for: `files` (every file of the `pictures` rejected pictures,
    // a pair's RAW after its JPEG; never empty) are to go to the Recycle Bin in one operation, once
    // the user confirmed it.
    virtual void sweep_rejects(std::vector<std::wstring> files, std::int32_t pictures) = 0;
    // An auto-advance run is over.
    virtual void close() = 0;
};

// What the entry asked for that the controller's rules read.
struct ViewerOptions {
    bool decode_fit = true;               // pictures are decoded into the window's box
    std::int32_t prefetch = 2;
    std::uint64_t budget = 0;             // bytes
    bool exit_after_first_frame = false;  // a run that ends itself: no boxes
    bool keep_view = false;
    bool info = false;
    std::int32_t slideshow_ms = 0;
    std::int32_t auto_advance = 0;
    SortOrder sort;  // the folder's order from the start
    bool enlarge_small = false;           // fit enlarges pictures smaller than the window
    WheelJob wheel_job = WheelJob::flip;  // what the wheel does without Ctrl
};

// How a command was given.
struct CommandInput {
    bool repeat = false;            // the keyboard's auto-repeat of a held key
    bool waiting_moves_on = false;  // input already queued will flip again (waiting_input.h)
};

// A command the window carries out itself, on the picture it names.
struct WindowCommand {
    std::int32_t command = 0;  // 0: nothing to do
    std::wstring path;         // the file on screen when the command was given; may be empty
};

class ViewerController {
public:
    ViewerController(ViewerWindow& window, const ShowCache& cache, const ShowClock& clock,
                     const ViewerOptions& options);

    // --- Opening ----------------------------------------------------------------------------------
    // The list for a path the user opened (a folder is read now, a file is a one-entry list); true
    // when it holds a picture. Before the window exists, so the first decode can start early.
    bool build_list(const std::wstring& path);
    // The plan of the current picture alone, for the decode started before the window exists.
    void request_current();
    // The window shows the path the user opened (the command line's, a drop or the open dialog's):
    // the list was built by `build_list` when `listed` is true. The folder is watched first. Shows
    // what the cache holds, or leaves the picture to the worker's note with its stand-in up when it
    // has one. A failure is said in a box too. The rest of an opened file's folder is asked of the
    // follower once its picture is up.
    void open(const std::wstring& path, bool listed);

    // --- Flips --------------------------------------------------------------------------------------
    // Moves `delta` places through the folder (next and previous picture, a wheel notch, first and
    // last), wrapping at the ends for a press; see the held key above.
    void flip(std::int32_t delta, const CommandInput& input);
    // A held key was let go, or the keyboard went to another window.
    void key_released();
    // The slideshow's timer ran: the next picture, unless the last one is still coming.
    void slideshow_tick();
    // The worker stored a picture.
    void image_ready();
    // The RAW upgrade timer ran with a camera RAW file's small preview on screen.
    void raw_upgrade_due();
    // The cache will redo its pictures (a new decode box or monitor profile): the one on screen is
    // handed over again when ready.
    void pictures_redone();

    // --- Modal loops --------------------------------------------------------------------------------
    // A box, a dialog or a menu runs its own message loop: the slideshow waits and the worker's
    // notes and the folder's news are held back until the last one closes, so the picture it was
    // opened over stays on screen and its command acts on that picture.
    void modal_entered();
    // The notes held back, for the window to post itself again once the last loop closed.
    HeldRelease modal_left();
    bool modal_up() const { return modal_.box_up(); }
    // True when the worker's note is to be handled now; false when held back.
    bool note_now(HeldNote note) { return modal_.handle_now(note); }

    // --- The folder ----------------------------------------------------------------------------
    // What the follower saw since its last news: a listing taken as it is, then the changes, then
    // one plan and one title for the lot. Held while a modal loop runs (modal_left then asks for
    // the folder's message again).
    void folder_news(FolderNews news);
    // The file left the folder by the viewer's own command: the next one comes up when it was on screen.
    void file_removed(const std::wstring& path);
    // The viewer's own rename of `old_path` to `new_path` (full paths) is done: the list takes the
    // new name in its order at once, as the follower's news of it would, and the picture on screen
    // stays up under its new name. The follower's own news of it later changes nothing more.
    void file_renamed_here(const std::wstring& old_path, const std::wstring& new_path);
    // A command is about to move the file (Delete, a rename): an animation playing it stops, since it reads
    // its frames from the open file.
    void file_leaving(const std::wstring& path);
    // The command did not take the file away: its animation plays again, and the worker, which let
    // go of the file, is handed the plan again.
    void file_kept(const std::wstring& path);
    // A file came back into the folder by the viewer's own command (an undone delete or move): it
    // takes its place in the list and comes up. False when it is not in the folder the list holds
    // (the window then opens it).
    bool file_returned(const std::wstring& path);
    // A short word of what a file command did, said first in the title until the next command or
    // flip.
    void say(std::wstring note);

    // The capture times read for `read_capture_times` (name, stamp, time): the order settles with
    // them, the picture on screen kept at its place.
    void capture_times(const std::vector<ListedFile>& read);
    // Puts the folder in `order`: the picture on screen stays, at its place in the new order, and
    // the plan follows the new neighbours.
    void set_sort(SortOrder order);
    SortOrder sort() const { return list_.order(); }

    // --- Marks ------------------------------------------------------------------------------------
    // The marks read for `read_marks` (name, stamp, mark): the narrowed list settles with them. The
    // picture on screen stays while it passes; one that does not (its mark came only now) gives way
    // to the next narrowed picture as soon as there is one. A sweep waiting for the marks runs once
    // they are all in.
    void marks_read(const std::vector<ListedFile>& read);
    // Narrows the folder (Shift+1…5, Shift+X), or shows all of it again (Shift+0) at the picture
    // on screen. The marks of the folder are asked for when they are not all known.
    void set_narrowing(Narrowing narrowing);
    const Narrowing& narrowing() const { return narrowing_; }
    // The mark the file at `path` carries (read off the window's thread, or just written): shown in
    // the title and the panel while that file is on screen, and kept in the list for the narrowing.
    // A picture the user rated below the narrowing stays on screen until the next flip, which goes
    // on from its place.
    void mark_known(const std::wstring& path, PictureMark mark);
    // The mark shown for the file on screen; none until it was read.
    std::optional<PictureMark> shown_mark() const;
    // The viewer itself rewrote the file's metadata (a mark), so its pixels are as they were: the
    // list, the picture on screen and the cache take the new stamp, and the follower's news of the
    // write, which carries that stamp, decodes nothing again.
    void file_rewritten(const std::wstring& path, FileStamp stamp);
    // The turn on screen was written into the file as `orientation`: the file's orientation is that
    // now and the user's turns none, so the picture stays as it is on screen. Its pictures decode
    // anew from the file when the follower tells of the write (their orientation is part of them).
    void turn_saved(const std::wstring& path, std::int32_t orientation);

    // --- The view -------------------------------------------------------------------------------
    void resized(PixelSize client);
    // The window's size settled: pictures are decoded again when they have too few pixels for it.
    void size_settled() { check_resolution(); }
    // The view the user set (a drag, a zoom, a pan key): clamped, drawn, the decode resolution
    // checked, kept across flips while that is on.
    void set_view(const ViewState& view);
    void zoom_about(std::int32_t steps, float x, float y);

    // --- The mouse --------------------------------------------------------------------------------
    // The left button went down at `at`: true when a drag of the picture starts (the window then
    // captures the mouse).
    bool pointer_pressed(ClientPoint at);
    void pointer_moved(ClientPoint at);
    // True when a drag ended (the window then releases the capture).
    bool pointer_released();
    void capture_lost();
    // A wheel message, its point in the client area: one picture per message, or a zoom about the
    // point, as the wheel's job says (Ctrl+wheel does the other one).
    void wheel(std::int32_t delta, bool ctrl, ClientPoint at, const CommandInput& input);
    // The part of a notch the wheel turned so far (waiting_input.h reads it).
    std::int32_t wheel_remainder() const { return wheel_remainder_; }

    // --- Commands ---------------------------------------------------------------------------------
    // Carries out a command id (key_commands.h) given by a key, the menu or a button. View and flip
    // commands are carried out here; the rest come back for the window, naming the file on screen
    // (or the one a menu was opened over). A repeat of a key that acts on a file (delete, copy,
    // show in folder, open) does nothing. `handled` is false for 0 or an unknown number.
    WindowCommand command(std::int32_t id, const CommandInput& input, bool& handled);
    // The window is being destroyed: no timer is to run again.
    void closing() { slideshow_.stop(); }
    // A render failure of the last paint (0: none), shown in the title.
    void painted(std::int32_t render_error);
    // The title for what is shown now; true when it differs from the one last given (the window
    // then sets it).
    bool retitle(std::wstring& title);
    const std::wstring& title() const { return title_; }

    // --- What the window reads --------------------------------------------------------------------
    TitleFields title_fields() const;
    InfoFields info_fields() const;
    // Every file of the entry whose file `path` is, as a command on it acts on them: `path` first,
    // then, for a RAW+JPEG pair, its RAW; `path` alone when the list does not hold it.
    std::vector<std::wstring> files_of(const std::wstring& path) const;
    // The path whose file facts the panel wants; empty when none.
    const std::wstring& panel_path() const { return entry_.path; }
    // The stamp of that file as listed: facts read under another stamp are stale.
    FileStamp panel_stamp() const { return entry_.stamp; }
    // Another program removed the file on screen; it stays up, marked.
    bool shown_deleted() const { return shown_left_; }
    bool folder_unreadable() const { return folder_unreadable_; }
    bool overflows() const;
    const FileList& list() const { return list_; }
    const EntryState& entry() const { return entry_; }
    const ShowState& show_state() const { return show_; }
    const KeptView& kept_view() const { return kept_view_; }
    const Slideshow& slideshow() const { return slideshow_; }
    bool info_shown() const { return info_shown_; }
    bool enlarge_small() const { return enlarge_small_; }
    WheelJob wheel_job() const { return wheel_job_; }
    bool help_shown() const { return help_shown_; }
    PixelSize client() const { return client_; }
    // The box pictures are decoded into for the window's client area; empty without decode_fit.
    PixelSize decode_box() const;
    // A flip waits for the worker and neither the picture nor its stand-in is up: the title and
    // the panel name the picture that is coming.
    bool loading() const;
    // The first picture was opened and neither it, its stand-in nor its failure is up yet: the
    // window waits to be shown.
    bool awaiting_first_picture() const { return !first_up_ && show_.pending(); }

private:
    bool build_list(const std::wstring& path, const PathFacts& facts);
    // The file on screen was written anew: its new picture replaces the old one once the worker
    // has it; the old one stays meanwhile, as for a flip to a picture not decoded yet.
    void reshow_entry();
    void take_listing(std::vector<ListedFile> files, bool holds_raw);
    // The RAW file on screen became the companion of a JPEG: their pair is the entry now, and its
    // JPEG replaces the RAW on screen once decoded, as a file written anew does.
    void shown_raw_paired();
    // The file on screen was a pair's JPEG that left the folder, and the current entry is its RAW,
    // left in its place: that RAW is the next picture whichever way the user goes.
    bool raw_left_in_place() const;
    // The RAW of the pair on screen; empty for a file alone.
    const std::wstring& shown_companion() const;
    // One change of the folder, with what it does to the entry on screen.
    void apply_change(const FolderChange& change);
    // After a take of news: the pending show, the picture on screen, the plan and the texts.
    void settle_after_news(bool first_listing);
    void hold_news(FolderNews news);
    // The current entry comes up: from the cache when it is ready (drawn, then the worker handed
    // its plan), else its stand-in or the old picture stay while the worker's note is awaited.
    // True when it is on screen (or failed) now.
    bool show_entry(bool by_command);
    // The cache's picture of the current entry goes up, or its failure is drawn.
    void show_current(bool by_command);
    void show_nothing();
    // `view` with the window's fit rule (whether fit enlarges small pictures).
    ViewState with_fit_rule(ViewState view) const;
    void put(PictureKind kind, const PictureFacts& facts, const CacheKey& key = {});
    bool show_stand_in(PreviewNeed need);
    void show_from_cache();
    void show_pending_now();
    void failed(const std::wstring& path, std::int32_t code, bool by_command);
    // A picture, its stand-in or its failure is up.
    void picture_up();
    void apply_view();
    void check_resolution();
    void go_to_page(std::int32_t page);
    void rotate(std::int32_t delta);
    void update_plan();
    void hold_plan();
    void start_slideshow_once();
    void end_transition(const Transition& transition);
    // The list's order changed: the entry on screen found again, the plan and the texts renewed.
    void reordered();
    // Asks for the capture times the date-taken order still lacks.
    void ask_capture_times();
    // Asks for the marks the narrowing or a sweep still lacks, the current entry's first.
    void ask_marks();
    // The entries the narrowing keeps (all of them when it is off).
    std::vector<std::int32_t> narrowed() const;
    // Where the entry `index` stands among `narrowed` and how many there are, for the texts.
    void narrowed_count(std::int32_t index, std::int32_t& position, std::int32_t& count) const;
    // The sweep runs when every mark is known: the rejects to the window, or a note that there are none.
    void sweep_when_known();
    // The folder beside the open one, `direction` away, that has pictures; a note when there is none.
    WindowCommand sibling_command(std::int32_t id, int direction);
    // The user gave a command or flipped: the word of the last file command is said no more.
    void forget_note();

    ViewerWindow& window_;
    const ShowCache& cache_;
    const ViewerOptions options_;
    FileList list_;
    ShowState show_;
    EntryState entry_;
    KeptView kept_view_;
    Slideshow slideshow_;
    BoxHold modal_;
    PixelSize client_;
    bool folder_scanned_ = false;
    bool first_up_ = false;
    // The folder of an opened file is asked of the follower once its picture is up.
    bool list_after_show_ = false;
    // The file on screen left the folder: it stays up, marked as deleted.
    bool shown_left_ = false;
    // ... and the current index names the entry that followed it, so the next step forwards is no
    // step at all.
    bool step_from_gap_ = false;
    // The file on screen was written: the new picture restamped it.
    bool shown_restamped_ = false;
    // The pending show is the picture on screen decoded anew, not a flip.
    bool reshowing_ = false;
    bool folder_unreadable_ = false;
    // Steps pressed while an opened file's folder was still being listed (its list holds that file
    // alone): taken once the listing is in, so that a key pressed right away is not lost.
    std::int32_t steps_before_listing_ = 0;
    // News that came while a modal loop ran, merged.
    FolderNews held_news_;
    // The picture pending is one the user opened (a box says a failure), not a flip.
    bool opening_ = false;
    bool animating_ = false;
    bool info_shown_ = false;
    bool help_shown_ = false;
    // The size the plan expects of the next pictures when there is no decode box.
    PixelSize last_decoded_source_;
    bool last_wide_pixels_ = false;
    std::int32_t render_error_ = 0;
    std::wstring note_;
    std::wstring title_;
    // A folder opened by date taken shows its first picture in the order as known, before the
    // capture times come: once they are all in, the first in time comes up, unless the user moved.
    bool first_in_order_pending_ = false;
    // The mark of the file `mark_path_`, as last read or written.
    std::wstring mark_path_;
    PictureMark mark_;
    Narrowing narrowing_;
    // The picture on screen proved to be outside the narrowing that was just chosen: the first
    // narrowed picture comes up as soon as there is one. A mark the user gives never sets it.
    bool awaiting_narrowed_ = false;
    // Ctrl+Delete was pressed while marks were still being read.
    bool sweep_pending_ = false;
    DragTracker drag_;
    std::int32_t wheel_remainder_ = 0;
    bool enlarge_small_ = false;
    WheelJob wheel_job_ = WheelJob::flip;
};

}  // namespace lx::core
