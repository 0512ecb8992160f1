// The viewer controller told short stories: each row opens a folder, feeds events in order and
// compares what the controller asked of the window, and the title it gives at the end.

#include "lx/core/view/viewer_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lx/core/input/key_commands.h"
#include "lx/core/files/listed_order.h"
#include "lx/core/files/natural_order.h"
#include "lx/core/files/path_helpers.h"
#include "lx/core/text/utf8.h"

namespace lx::core {
namespace {

// The folder the stories play in. Its parent is C:\, the one parent for which list_folders
// answers, so the tests of neighbouring folders depend on this path too.
constexpr wchar_t folder[] = L"C:\\shoot";

// Stories use bare UTF-8 names while the controller takes full wide paths. at("a.jpg") gives
// C:\shoot\a.jpg, and name_of goes back, dropping the folder, so log lines of files with the same
// name in two folders read the same.
std::wstring at(const std::string& name) { return join_path(folder, from_utf8(name)); }
std::string name_of(const std::wstring& path) { return to_utf8(file_name(path)); }

// The cache as the window sees it: what the worker stored, and what the last plan asks for.
struct FakeCache final : ShowCache {
    // Keys carry the stamp, the page and the full-size flag besides the path. A picture stored
    // before its file was written anew is therefore no longer found under the new key, which is
    // what makes the controller wait for a fresh decode.
    std::set<CacheKey> stored;
    // Replaced as a whole by each hand_plan, never added to, so a picture left out of the latest
    // plan stops counting as on its way.
    std::vector<PlanItem> plan;
    // Set to false, it makes coming() disregard the plan: a picture not yet stored then never
    // comes. The test of a first picture that has to be reported as a failure relies on this.
    bool worker_running = true;
    bool ready(const CacheKey& key) const override { return stored.count(key) != 0; }
    // Tells the controller whether waiting makes sense. A stored key counts as coming too;
    // otherwise the key must stand in the current plan with the same variant, page and stamp, and
    // the worker must be running. A false answer means that no later note will bring this picture.
    bool coming(const CacheKey& key) const override {
        if (stored.count(key) != 0) return true;
        if (!worker_running) return false;
        for (const PlanItem& item : plan) {
            if (item.key == key) return true;
        }
        return false;
    }
};

// Time stands still at zero, so no result depends on how fast the test runs. The slideshow moves
// by the tick events of a story, not by this clock.
struct FakeClock final : ShowClock {
    double now_ms() const override { return 0.0; }
};

// The window: a folder of names, which of them fail, animate or carry their own preview; every
// effect asked for is written down as a short word.
struct FakeWindow final : ViewerWindow {
    // The same object the controller asks through ShowCache. This closes the loop: the controller
    // hands a plan to the window, the window writes it here, and the next coming() answers from
    // it. It is a reference, so the cache must outlive the window.
    FakeCache& cache;
    // The folder's files in whatever order the test gives, since listing() sorts them. A removed
    // file keeps its name here and is added to gone as well, which is why bringing it back needs
    // no more than erasing it from gone.
    std::vector<std::string> names;
    // Sets of bare names that steer the fake: what put_cached, put_stand_in, start_animation and
    // is_file answer depends on membership here. A name in none of them is a plain one-page
    // picture that decodes, has no preview and exists.
    std::set<std::string> failing, previews, animated, gone, pages;
    // Each file's stamp; a write raises its write time.
    std::map<std::string, FileStamp> stamps;
    // Grows in the order of the calls and is not cleared by feed. A test that wants to look at
    // later effects alone clears it by hand first.
    std::vector<std::string> log;
    std::string on_screen;  // what the presenter draws: a name, "preview:name", or ""
    // The view of the latest place() call. Since nothing else writes it, a changed value here
    // shows that the controller placed the picture again.
    ViewState placed_view;

    explicit FakeWindow(FakeCache& c) : cache(c) {}

    // A file without an entry in stamps has size 100 and write time 1. The listing, the news and
    // the cache keys of the stories all take their stamps from here, so they agree unless an event
    // changes the entry.
    FileStamp stamp_of(const std::string& n) const {
        const auto it = stamps.find(n);
        return it == stamps.end() ? FileStamp{100, 1} : it->second;
    }
    // A file is missing only when its name is in gone; a path the test never named counts as
    // present.
    bool is_file(const std::wstring& path) const override { return gone.count(name_of(path)) == 0; }
    // Folders are the open one and the keys of other_folders. Anything else is a file, reported
    // with its current stamp, or with a default one when it is gone.
    PathFacts path_facts(const std::wstring& path) const override {
        if (path == folder || other_folders.count(path) != 0) return {true, {}};
        return {false, gone.count(name_of(path)) == 0 ? stamp_of(name_of(path)) : FileStamp{}};
    }
    // What the folder holds now, in natural order with its RAW+JPEG pairs joined, as the follower
    // hands it.
    std::vector<ListedFile> listing() const {
        std::vector<ListedFile> out;
        for (const std::string& n : names) {
            if (gone.count(n) == 0) out.push_back({from_utf8(n), stamp_of(n)});
        }
        // The sorting and the joining of pairs are the library's own, not imitated here: a.cr2 and
        // a.jpg in names come back as one entry.
        return pictures_in_order(std::move(out));
    }
    std::vector<ListedFile> list_directory(const std::wstring& path) const override {
        // Another folder's files come back unsorted and unfiltered, with default stamps. A name
        // such as notes.txt thus reaches the controller, which has to decide for itself that the
        // folder holds no picture.
        if (const auto other = other_folders.find(path); other != other_folders.end()) {
            std::vector<ListedFile> out;
            for (const std::string& n : other->second) out.push_back({from_utf8(n), {}});
            return out;
        }
        // The interface makes this method const, yet the call has to be logged. The cast is
        // allowed because the window objects of these tests are not const themselves. "list-now"
        // sets this direct listing apart from "list-later", the one left to the follower.
        const_cast<FakeWindow*>(this)->log.push_back("list-now");
        return listing();
    }
    // The folders beside the open one (in the parent C:\), and what the others hold.
    std::vector<std::wstring> siblings;
    std::map<std::wstring, std::vector<std::string>> other_folders;
    std::vector<std::wstring> list_folders(const std::wstring& parent) const override {
        // The names go back in the order the test wrote them, so a test can hand them over
        // shuffled and see that the controller puts them in order.
        return parent == L"C:\\" ? siblings : std::vector<std::wstring>{};
    }
    // The request is logged and nothing is answered. The test calls capture_times itself when it
    // wants the times to arrive, and so can look at the list before, between and after partial
    // answers. read_marks works the same way with marks_read.
    void read_capture_times(const std::wstring&, std::vector<ListedFile> files) override {
        std::string line = "read-times";
        for (const ListedFile& f : files) line += " " + to_utf8(f.name);
        log.push_back(line);
    }
    void read_marks(const std::wstring&, std::vector<ListedFile> files) override {
        std::string line = "read-marks";
        for (const ListedFile& f : files) line += " " + to_utf8(f.name);
        log.push_back(line);
    }
    // Writes the number of pictures first and then full paths, not bare names. The two numbers
    // differ with pairs: two rejected pictures, one of them a pair, give "sweep 2" followed by
    // three files.
    void sweep_rejects(std::vector<std::wstring> files, std::int32_t pictures) override {
        std::string line = "sweep " + std::to_string(pictures);
        for (const std::wstring& f : files) line += " " + to_utf8(f);
        log.push_back(line);
    }
    // Looks for the exact key. One that is not stored returns a default result and leaves log and
    // screen alone, so the old picture stays. Whether a file fails comes out only here, once its
    // key is stored; that is why a story needs "ready b.jpg" even for a b.jpg that cannot be
    // decoded.
    CachedPut put_cached(const CacheKey& key) override {
        if (cache.stored.count(key) == 0) return {};
        const std::string n = name_of(key.path);
        if (failing.count(n) != 0) {
            log.push_back("failed-decode " + n);
            // The constant lies above the largest signed 32-bit value, and a braced initializer
            // refuses such a narrowing when it is implicit. The cast makes the conversion
            // explicit.
            return {CachedPut::Status::failed, static_cast<std::int32_t>(0x88982F60)};
        }
        // The variant is part of the word: "put b.gif full", or "put a.tif page 2" for the third
        // page, as pages count from zero. Page 0 is left out, so a plain "put a.tif" is the first
        // page.
        log.push_back("put " + n + (key.full ? " full" : "") + (key.page != 0 ? " page " + std::to_string(key.page) : ""));
        on_screen = n;
        CachedPut put{CachedPut::Status::shown};
        put.facts.source_size = {4000, 3000};
        // A fitted decode is 800×600 of a 4000×3000 source, so titles that name 4000×3000 show
        // that the source size is used. In the stories' window of 1000×750 this source fits at
        // 1000 / 4000 = 25%.
        put.facts.decoded_size = key.full ? PixelSize{4000, 3000} : PixelSize{800, 600};
        put.facts.page_count = pages.count(n) != 0 ? 3 : 1;
        return put;
    }
    // Answers for files that carry a preview of their own. For the others nullopt leaves the
    // screen as it was, and the flip has to wait for the worker. The kind of preview asked for
    // makes no difference here.
    std::optional<PictureFacts> put_stand_in(const std::wstring& path, PreviewNeed) override {
        const std::string n = name_of(path);
        if (previews.count(n) == 0) return std::nullopt;
        log.push_back("preview " + n);
        on_screen = "preview:" + n;
        PictureFacts f;
        f.source_size = {4000, 3000};
        f.decoded_size = {1600, 1200};
        return f;
    }
    // nullopt stands for a still picture. The screen's name is not touched, because an animated
    // file was put up as a picture before its animation is asked for, as in "put b.gif full",
    // "animate b.gif".
    std::optional<PictureFacts> start_animation(const std::wstring& path) override {
        const std::string n = name_of(path);
        if (animated.count(n) == 0) return std::nullopt;
        log.push_back("animate " + n);
        PictureFacts f;
        f.source_size = f.decoded_size = {4000, 3000};
        return f;
    }
    void stop_animation() override { log.push_back("stop-animation"); }
    bool renew_box(PixelSize, const EntryState&) override { return false; }
    void place(std::int32_t, const ViewState& view) override { placed_view = view; }
    void take_down() override { on_screen.clear(); }
    // Drawn in the window in place of a picture, while failure_box is a box on top of it. They are
    // logged under different words because a failure met while flipping must give the first
    // without the second.
    void show_failure(const std::wstring& path, std::int32_t) override {
        log.push_back("message " + name_of(path));
        on_screen = "message:" + name_of(path);
    }
    void failure_box(const std::wstring& path, std::int32_t) override { log.push_back("box " + name_of(path)); }
    void empty_folder_box() override { log.push_back("empty-box"); }
    void redraw(bool) override {}
    void texts_changed() override {}
    void panel_changed() override {}
    // Storing the plan is what makes its pictures count as coming. The logged line keeps the order
    // but names files only, so plans that differ in variant, page or stamp read alike; tests that
    // care about those look at cache.plan.
    void hand_plan(const std::vector<PlanItem>& items, std::int32_t, std::int32_t, std::int32_t) override {
        cache.plan = items;
        std::string line = "plan";
        for (const PlanItem& item : items) line += " " + name_of(item.key.path);
        // An empty plan is written "plan -". A key held over previews hands one while it is down,
        // and the release hands the real plan.
        if (items.empty()) line += " -";
        log.push_back(line);
    }
    void timers_changed() override {}
    void first_picture_up() override { log.push_back("shown"); }
    // "hit" is added when the picture was there without waiting. A flip to a stored b.jpg gives
    // "transition b.jpg hit"; one that waited for the worker gives "transition b.jpg".
    void transition_ended(const std::wstring& path, const Transition& t) override {
        log.push_back("transition " + name_of(path) + (t.hit ? " hit" : ""));
    }
    void watch_folder(const std::wstring&) override { log.push_back("watch"); }
    void unwatch_folder() override { log.push_back("unwatch"); }
    void file_renamed(const std::wstring& old_path, const std::wstring& new_path) override {
        log.push_back("rekey " + name_of(old_path) + " " + name_of(new_path));
        std::set<CacheKey> kept;
        // The keys are copied and gathered in a new set because elements of a std::set cannot be
        // changed in place. The stamp stays as it was, so the renamed file's picture is found
        // under its new path without a second decode.
        for (CacheKey key : cache.stored) {
            if (key.path == old_path) key.path = new_path;
            kept.insert(key);
        }
        cache.stored = kept;
    }
    // Moves every stored variant and page of the file to the new stamp, whatever stamp it had.
    // This is how a picture survives a write that changed the file but not its image, such as a
    // mark: the next lookup with the new stamp still finds it.
    void file_restamped(const std::wstring& path, FileStamp, FileStamp new_stamp) override {
        log.push_back("restamp " + name_of(path));
        std::set<CacheKey> kept;
        for (CacheKey key : cache.stored) {
            if (key.path == path) key.stamp = new_stamp;
            kept.insert(key);
        }
        cache.stored = kept;
    }
    void list_folder_later() override {
        log.push_back("list-later");
        // Only raises a flag. Answering here would call back into the controller while it is still
        // inside the call that asked; feed() hands the listing over once the event is done, and a
        // test that feeds by hand decides itself when it comes.
        listing_asked = true;
    }
    bool listing_asked = false;
    void close() override { log.push_back("close"); }
};

struct Story {
    // A sentence saying what the row shows. It is attached to the checks as a trace, since the
    // test itself is named by number.
    const char* name;
    // Names of the folder; marks after a name: ! fails to decode, ~ carries its own preview,
    // * animates, # has three pages.
    std::vector<std::string> folder;
    // Events, in order:
    //   open N         the folder opened at name N (the folder's read included)
    //   ready N        the worker stored N (its fitted variant), then its note came
    //   stored N       the worker stored N, no note yet
    //   page-ready N:P the worker stored page P of N, then its note came
    //   note           the worker's note
    //   press K        a key pressed once: right, left, home, end, delete, fit, actual, zoom, keep
    //   hold K         an auto-repeat of key K
    //   release        the key let go
    //   modal / endmodal   a box or menu opened / closed
    //   tick           the slideshow's timer
    //   slideshow      the slideshow turned on
    //   gone N         another program removed N (the follower's news)
    //   added N        another program wrote a new file N
    //   renamed N M    another program renamed N to M
    //   written N      another program wrote N anew (and it decodes now, if it failed before)
    //   marked N M     the viewer wrote mark M (-1..5) into N: a new stamp, told before the news
    //   settled N      the follower's news of N written, with the stamp N has now
    //   unreadable     the folder cannot be read any more
    //   relisted       the follower lists the folder again (it came back)
    //   removed N      the viewer's own delete of N finished
    //   leaving N / kept N   the viewer's own delete of N begins / did not happen
    //   returned N     the viewer's own undo brought N back into the folder
    //   said T         a file command's note T
    std::vector<std::string> events;
    // Effects expected, in order (others may stand between them); "-X": X did not come after the
    // one before it (anywhere, when it stands first).
    std::vector<std::string> effects;
    // Compared as a prefix, so a row may stop before the parts it has nothing to say about: "2/3 —
    // b.jpg" also accepts a title that goes on with size and zoom. An empty string would accept
    // any title.
    std::string title;  // the title at the end
    // Compared whole, with the prefix "preview:" or "message:" where one applies.
    std::string screen;  // what the presenter draws at the end
};

// Turns a story's short word into a command number. An unknown word fails the test instead of
// passing as a key without effect; the 0 returned then is also the value by which a WindowCommand
// says there is nothing to do.
std::int32_t key_of(const std::string& k) {
    if (k == "right") return command_next;
    if (k == "left") return command_previous;
    if (k == "home") return command_first;
    if (k == "end") return command_last;
    if (k == "delete") return command_delete;
    if (k == "copy") return command_copy;
    if (k == "fit") return command_fit;
    if (k == "actual") return command_actual_size;
    if (k == "zoom") return command_zoom_in;
    if (k == "keep") return command_toggle_keep_view;
    if (k == "rotate") return command_rotate_clockwise;
    if (k == "page-down") return command_next_page;
    if (k == "page-up") return command_previous_page;
    if (k == "move") return command_move_to_target;
    if (k == "undo") return command_undo;
    if (k == "mark4") return command_mark_4;
    if (k == "reject") return command_toggle_reject;
    if (k == "narrow3") return command_narrow_3;
    if (k == "narrow-all") return command_narrow_all;
    if (k == "not-rejected") return command_narrow_not_rejected;
    if (k == "sweep") return command_sweep_rejects;
    ADD_FAILURE() << "unknown key " << k;
    return 0;
}

// One viewer with everything around it. Member order matters: the window refers to the cache, and
// the controller is given window, cache and clock, so it is declared after them and destroyed
// before them.
struct StoryRun {
    FakeCache cache;
    FakeClock clock;
    FakeWindow window{cache};
    // Handed to the controller when it is built. A test that wants another sort order or enlarged
    // small pictures must set it before the first "open".
    ViewerOptions options;
    // Empty until "open" or the test itself builds it. The other events use it without asking
    // whether it is there, so a story has to begin with "open".
    std::optional<ViewerController> controller;
    std::vector<std::string> commands;  // window commands handed back: "delete a.jpg"

    StoryRun() {
        // 512 × 1,048,576 = 536,870,912, so the budget is in units of which 2^20 make one step of
        // the shift. With a prefetch of 2, a folder of three is planned whole: "plan b.jpg c.jpg
        // a.jpg".
        options.budget = 512ull << 20;
        options.prefetch = 2;
    }

    // Plays one event: the first word chooses the branch and the second is its argument, split at
    // white space, so names and notes in events cannot contain blanks. Branches change the fake
    // folder or cache first and tell the controller afterwards, because the controller may ask the
    // window about the file while it handles the news.
    void feed(const std::string& event) {
        std::istringstream in(event);
        std::string verb, arg;
        in >> verb >> arg;
        if (verb == "open") {
            // Each "open" builds a new controller over the same window and cache. It gets its size
            // before the file is opened, so the first picture already has a 1000×750 area to fit
            // into.
            controller.emplace(window, cache, clock, options);
            controller->resized({1000, 750});
            controller->open(at(arg), false);
        } else if (verb == "ready" || verb == "stored") {
            // The key takes the stamp the file has now. After "written a.jpg", another "ready
            // a.jpg" therefore stores the new contents beside the old entry and does not merely
            // repeat it.
            cache.stored.insert(first_variant(at(arg), window.stamp_of(arg)));
            // note_now decides whether the note may be handled at once. While a box or menu is
            // open it says no and remembers the note, which modal_left() gives back at "endmodal".
            // "stored" skips this step, as the picture is there before the worker has said so.
            if (verb == "ready" && controller->note_now(HeldNote::image_ready)) controller->image_ready();
        } else if (verb == "stored-full") {
            cache.stored.insert(first_variant(at(arg), window.stamp_of(arg), true));
        } else if (verb == "page-ready") {  // N:P, the worker stored page P of N, then its note came
            // "a.tif:2" is split into the name a.tif and the page 2, the third page. The page must
            // be part of the key, or the cache would answer for the first page instead.
            const std::size_t colon = arg.find(':');
            const std::string n = arg.substr(0, colon);
            cache.stored.insert(CacheKey{at(n), false, false, std::stoi(arg.substr(colon + 1)), window.stamp_of(n)});
            if (controller->note_now(HeldNote::image_ready)) controller->image_ready();
        } else if (verb == "note") {
            if (controller->note_now(HeldNote::image_ready)) controller->image_ready();
        } else if (verb == "press" || verb == "hold") {
            bool handled = false;
            // "hold" sets the repeat flag and is otherwise the same call as "press". What the
            // controller cannot do by itself comes back as a window command with the path it
            // concerns; flips and zooms are done inside and come back as 0.
            const WindowCommand run = controller->command(key_of(arg), {verb == "hold", false}, handled);
            if (run.command != 0) commands.push_back(arg + " " + name_of(run.path));
        } else if (verb == "release") {
            controller->key_released();
        } else if (verb == "modal") {
            controller->modal_entered();
        } else if (verb == "endmodal") {
            // What came during the modal loop is released in one go, the worker's note before the
            // folder's news. The news passed is empty because the changes themselves were given to
            // the controller when they happened, and it kept them.
            const HeldRelease release = controller->modal_left();
            if (release.image_ready) controller->image_ready();
            // The window asks for the folder's message again; the follower has nothing new.
            if (release.folder_news) controller->folder_news({});
        } else if (verb == "tick") {
            controller->slideshow_tick();
        } else if (verb == "slideshow") {
            bool handled = false;
            controller->command(command_toggle_slideshow, {}, handled);
        } else if (verb == "gone") {
            // The file has to be gone before the news is told, so that is_file already says no
            // when the controller asks.
            window.gone.insert(arg);
            news({FolderChangeKind::removed, from_utf8(arg), {}, {}});
        } else if (verb == "added") {
            window.names.push_back(arg);
            news({FolderChangeKind::added, from_utf8(arg), {}, window.stamp_of(arg)});
        } else if (verb == "renamed") {
            std::string to;
            in >> to;
            // The name is replaced where it stands; the listing sorts anyway. The new name
            // inherits the old one's stamp, as a rename does not change contents, and this lets
            // the re-keyed cache entry match.
            std::replace(window.names.begin(), window.names.end(), arg, to);
            window.stamps[to] = window.stamp_of(arg);
            news({FolderChangeKind::renamed, from_utf8(arg), from_utf8(to), window.stamp_of(to)});
        } else if (verb == "written") {
            // {100, 1} becomes {100, 2}. What the cache holds under the old stamp stays there but
            // no longer matches, so the controller has to wait for a new decode. The file also
            // leaves the failing set: a half-written picture decodes once it is complete.
            FileStamp stamp = window.stamp_of(arg);
            ++stamp.write_time;
            window.stamps[arg] = stamp;
            window.failing.erase(arg);
            news({FolderChangeKind::changed, from_utf8(arg), {}, stamp});
        } else if (verb == "marked") {
            // The stamp rises as in "written", but the controller hears of it through
            // file_rewritten, which re-stamps the stored pictures instead of asking for new ones.
            // The mark follows in a call of its own, after the new stamp is known.
            std::int32_t mark = 0;
            in >> mark;
            FileStamp stamp = window.stamp_of(arg);
            ++stamp.write_time;
            window.stamps[arg] = stamp;
            controller->file_rewritten(at(arg), stamp);
            controller->mark_known(at(arg), PictureMark{mark});
        } else if (verb == "settled") {
            // Late news about a write the controller already knows: the stamp has not moved since
            // "marked", so nothing should be decoded for it.
            news({FolderChangeKind::changed, from_utf8(arg), {}, window.stamp_of(arg)});
        } else if (verb == "unreadable") {
            FolderNews n;
            n.unreadable = true;
            controller->folder_news(std::move(n));
        } else if (verb == "relisted") {
            FolderNews n;
            // Carries the full listing and no single changes, which is what ends the unreadable
            // state.
            n.listing = window.listing();
            controller->folder_news(std::move(n));
        } else if (verb == "leaving") {
            controller->file_leaving(at(arg));
        } else if (verb == "kept") {
            controller->file_kept(at(arg));
        } else if (verb == "removed") {
            window.gone.insert(arg);
            controller->file_removed(at(arg));
        } else if (verb == "returned") {
            window.gone.erase(arg);
            // The viewer's own undo, not news of the folder. The file must exist again before the
            // call, and a true result is part of what each such story checks.
            EXPECT_TRUE(controller->file_returned(at(arg)));
        } else if (verb == "said") {
            controller->say(from_utf8(arg));
        } else {
            ADD_FAILURE() << "unknown event " << event;
        }
        // The follower's listing comes once the event is handled.
        if (window.listing_asked) {
            // The flag is dropped before the listing is handed over. Should the controller ask
            // again while it takes the news, the new request sets the flag once more and is
            // answered after the next event instead of being wiped out.
            window.listing_asked = false;
            FolderNews n;
            n.listing = window.listing();
            controller->folder_news(std::move(n));
        }
    }

    // Wraps a single change as the follower's news. Each event of a story is thus its own
    // delivery, and changes come together only when a modal loop has held them back.
    void news(FolderChange change) {
        FolderNews n;
        n.changes.push_back(std::move(change));
        controller->folder_news(std::move(n));
    }
};

// The expected effects stand in the log in this order; "-X": X does not come after the effect
// expected before it.
::testing::AssertionResult effects_in_order(const std::vector<std::string>& log, const std::vector<std::string>& want) {
    // The position just after the last effect found. Effects are matched greedily from here with
    // gaps allowed: {"put a.jpg", "put c.jpg"} fits a log of put a, plan, put b, put c.
    std::size_t from = 0;
    for (const std::string& w : want) {
        if (!w.empty() && w[0] == '-') {
            // Looks through the whole rest of the log and does not move the position. In {"message
            // b.jpg", "-box b.jpg", "put c.jpg"} a box that came after c.jpg was put would fail
            // the row as well.
            for (std::size_t i = from; i < log.size(); ++i) {
                if (log[i] == w.substr(1)) return ::testing::AssertionFailure() << "'" << log[i] << "' came";
            }
            continue;
        }
        std::size_t i = from;
        while (i < log.size() && log[i] != w) ++i;
        if (i == log.size()) {
            std::string all;
            for (const std::string& l : log) all += "\n  " + l;
            return ::testing::AssertionFailure() << "'" << w << "' missing after position " << from << " in:" << all;
        }
        // The effect found is used up, so naming "put a.jpg" twice asks for two separate puts.
        from = i + 1;
    }
    return ::testing::AssertionSuccess();
}

// Each row plays in a fresh StoryRun. In the first, "open a.jpg" plans a.jpg alone; "ready a.jpg"
// puts it up, and the listing that follows makes the list three long. "press right" then finds
// b.jpg not stored but on its way, so a.jpg stays on screen while the title already names 2/3 and
// b.jpg. Effects between the expected ones are allowed, so a row names just those it is about.
const std::vector<Story> stories = {
    {"a flip while the worker decodes the target keeps the old picture and names the one coming",
     {"a.jpg", "b.jpg", "c.jpg"},
     {"open a.jpg", "ready a.jpg", "press right"},
     {"put a.jpg", "plan b.jpg c.jpg a.jpg", "-put b.jpg"},
     "2/3 — b.jpg — 불러오는 중 — 뵹 Vesk",
     "a.jpg"},
    {"the worker's note then puts the picture up and ends the transition",
     {"a.jpg", "b.jpg", "c.jpg"},
     {"open a.jpg", "ready a.jpg", "press right", "ready b.jpg"},
     {"put b.jpg", "transition b.jpg"},
     "2/3 — b.jpg — 4000×3000",
     "b.jpg"},
    {"a flip to a prefetched picture shows it at once, then hands over the plan",
     {"a.jpg", "b.jpg", "c.jpg"},
     {"open a.jpg", "ready a.jpg", "stored b.jpg", "press right"},
     {"put b.jpg", "transition b.jpg hit", "plan b.jpg c.jpg a.jpg"},
     "2/3 — b.jpg",
     "b.jpg"},
    {"a held key over plain pictures moves no further until the picture of its last step is up",
     {"a.jpg", "b.jpg", "c.jpg", "d.jpg"},
     {"open a.jpg", "ready a.jpg", "press right", "hold right", "hold right", "ready b.jpg", "hold right",
      "release", "ready c.jpg"},
     {"put b.jpg", "put c.jpg", "-put d.jpg"},
     "3/4 — c.jpg — 4000×3000",
     "c.jpg"},
    {"a held key stops at the end of the folder; a new press wraps",
     {"a.jpg", "b.jpg", "c.jpg"},
     {"open a.jpg", "ready a.jpg", "stored b.jpg", "stored c.jpg", "press right", "hold right", "hold right",
      "hold right", "release"},
     {"put b.jpg", "put c.jpg", "-put a.jpg"},
     "3/3 — c.jpg",
     "c.jpg"},
    {"after a held key stopped at the end, a press wraps to the first",
     {"a.jpg", "b.jpg", "c.jpg"},
     {"open a.jpg", "ready a.jpg", "stored b.jpg", "stored c.jpg", "press right", "hold right", "hold right",
      "release", "press right"},
     {"put c.jpg", "put a.jpg"},
     "1/3 — a.jpg",
     "a.jpg"},
    {"a held key over previews shows each preview, holds the plan, and the release hands it over",
     {"a.jpg", "b.jpg~", "c.jpg~", "d.jpg~"},
     {"open a.jpg", "ready a.jpg", "press right", "hold right", "hold right", "release"},
     {"preview b.jpg", "preview c.jpg", "plan -", "preview d.jpg", "plan d.jpg a.jpg b.jpg c.jpg"},
     "4/4 — d.jpg — 4000×3000",
     "preview:d.jpg"},
    {"a picture that fails while flipping is drawn as a message, with no box",
     {"a.jpg", "b.jpg!", "c.jpg"},
     {"open a.jpg", "ready a.jpg", "press right", "ready b.jpg"},
     {"message b.jpg", "-box b.jpg"},
     "열 수 없음: 2/3 — b.jpg — 뵹 Vesk",
     "message:b.jpg"},
    {"a picture the user opened that fails is said in a box too",
     {"a.jpg!", "b.jpg"},
     {"open a.jpg", "ready a.jpg"},
     {"message a.jpg", "shown", "box a.jpg"},
     "열 수 없음: 1/2 — a.jpg — 뵹 Vesk",
     "message:a.jpg"},
    {"the slideshow moves past a picture that fails",
     {"a.jpg", "b.jpg!", "c.jpg"},
     {"open a.jpg", "ready a.jpg", "slideshow", "tick", "ready b.jpg", "tick", "ready c.jpg"},
     {"message b.jpg", "-box b.jpg", "put c.jpg"},
     "▶ 3/3 — c.jpg",
     "c.jpg"},
    {"the slideshow waits for the picture it flipped to",
     {"a.jpg", "b.jpg", "c.jpg"},
     {"open a.jpg", "ready a.jpg", "slideshow", "tick", "tick", "tick", "ready b.jpg"},
     {"put b.jpg", "-put c.jpg"},
     "▶ 2/3 — b.jpg",
     "b.jpg"},
    {"a modal loop during a slideshow holds the ticks and the worker's note until it closes",
     {"a.jpg", "b.jpg", "c.jpg"},
     {"open a.jpg", "ready a.jpg", "slideshow", "tick", "modal", "ready b.jpg", "tick", "press delete", "endmodal"},
     {"-put c.jpg", "put b.jpg"},
     "▶ 2/3 — b.jpg",
     "b.jpg"},
    {"delete pressed during the decode of the file on screen acts on that file",
     {"a.jpg", "b.jpg~", "c.jpg"},
     {"open a.jpg", "ready a.jpg", "press right", "press delete", "removed b.jpg", "ready c.jpg"},
     {"preview b.jpg", "put c.jpg"},
     "2/2 — c.jpg",
     "c.jpg"},
    {"delete while the old picture stays acts on the picture on screen",
     {"a.jpg", "b.jpg", "c.jpg"},
     {"open a.jpg", "ready a.jpg", "press right", "press delete"},
     {},
     "2/3 — b.jpg — 불러오는 중",
     "a.jpg"},
    {"a held delete, copy or the like does nothing past its first press",
     {"a.jpg", "b.jpg"},
     {"open a.jpg", "ready a.jpg", "hold delete", "hold copy"},
     {},
     "1/2 — a.jpg",
     "a.jpg"},
    {"a zoom made on a stand-in carries over to the picture",
     {"a.jpg", "b.jpg~"},
     {"open a.jpg", "ready a.jpg", "press right", "press zoom", "press rotate", "ready b.jpg"},
     {"preview b.jpg", "put b.jpg"},
     "2/2 — b.jpg — 3000×4000",
     "b.jpg"},
    {"a kept 1:1 view stays on an animated picture",
     {"a.jpg", "b.gif*"},
     {"open a.jpg", "ready a.jpg", "press actual", "press keep", "stored-full b.gif", "press right"},
     {"put b.gif full", "animate b.gif"},
     "2/2 — b.gif — 4000×3000 — 100%",
     "b.gif"},
    {"an animation stops while its file is being moved and plays again when the move fails",
     {"a.gif*", "b.jpg"},
     {"open a.gif", "ready a.gif", "leaving a.gif", "kept a.gif"},
     {"animate a.gif", "stop-animation", "animate a.gif"},
     "1/2 — a.gif",
     "a.gif"},
    {"a later page is asked of the worker and replaces the page on screen when it comes",
     {"a.tif#", "b.jpg"},
     {"open a.tif", "ready a.tif", "press page-down", "press page-down", "page-ready a.tif:2", "press page-up",
      "page-ready a.tif:1"},
     {"put a.tif", "put a.tif page 2", "put a.tif page 1"},
     "1/2 — a.tif — 4000×3000 — 25% — 페이지 2/3",
     "a.tif"},
    {"a mark the viewer wrote restamps the picture on screen and its neighbour's plan; the news of the write decodes nothing",
     {"a.jpg", "b.jpg"},
     {"open a.jpg", "ready a.jpg", "stored b.jpg", "press mark4", "marked a.jpg 4", "settled a.jpg", "press right",
      "press left"},
     {"put a.jpg", "restamp a.jpg", "put b.jpg", "transition b.jpg hit", "put a.jpg", "transition a.jpg hit"},
     "1/2 — a.jpg — ★★★★☆ — 4000×3000",
     "a.jpg"},
    {"a mark told after the flip moved on leaves the mark of the picture on screen",
     {"a.jpg", "b.jpg"},
     {"open a.jpg", "ready a.jpg", "stored b.jpg", "press right", "marked b.jpg 2", "marked a.jpg 5"},
     {"put a.jpg", "put b.jpg"},
     "2/2 — b.jpg — ★★☆☆☆ — 4000×3000",
     "b.jpg"},
    {"a mark another program wrote is shown once read, and a reject says so",
     {"a.jpg"},
     {"open a.jpg", "ready a.jpg", "marked a.jpg -1", "settled a.jpg"},
     {"put a.jpg", "-put a.jpg"},
     "a.jpg — 거부 — 4000×3000",
     "a.jpg"},
    {"a listing changed under the picture on screen keeps it and counts anew",
     {"a.jpg", "b.jpg", "c.jpg"},
     {"open b.jpg", "ready b.jpg", "gone c.jpg"},
     {"put b.jpg"},
     "2/2 — b.jpg",
     "b.jpg"},
    {"the file on screen removed by another program stays up, marked as deleted",
     {"a.jpg", "b.jpg", "c.jpg"},
     {"open b.jpg", "ready b.jpg", "gone b.jpg"},
     {"put b.jpg", "-empty-box", "-put c.jpg"},
     "삭제됨 (2장 남음): b.jpg — 4000×3000 — 25% — 뵹 Vesk",
     "b.jpg"},
    {"after the file on screen was removed, Right shows the one that followed it",
     {"a.jpg", "b.jpg", "c.jpg"},
     {"open b.jpg", "ready b.jpg", "stored c.jpg", "gone b.jpg", "press right"},
     {"put c.jpg", "transition c.jpg hit"},
     "2/2 — c.jpg",
     "c.jpg"},
    {"after the file on screen was removed, Left shows the one before it",
     {"a.jpg", "b.jpg", "c.jpg"},
     {"open b.jpg", "ready b.jpg", "stored a.jpg", "gone b.jpg", "press left"},
     {"put a.jpg"},
     "1/2 — a.jpg",
     "a.jpg"},
    {"the only file removed: the picture stays, marked; a new file then comes up with a flip",
     {"a.jpg"},
     {"open a.jpg", "ready a.jpg", "gone a.jpg", "added b.jpg", "stored b.jpg", "press right"},
     {"put b.jpg"},
     "b.jpg — 4000×3000",
     "b.jpg"},
    {"the picture a flip waits for removed: the one after it is awaited instead",
     {"a.jpg", "b.jpg", "c.jpg"},
     {"open a.jpg", "ready a.jpg", "press right", "gone b.jpg", "ready c.jpg"},
     {"put c.jpg", "-message c.jpg"},
     "2/2 — c.jpg",
     "c.jpg"},
    {"the file on screen renamed: the title follows, one entry, the picture stays",
     {"a.jpg", "b.jpg", "c.jpg"},
     {"open b.jpg", "ready b.jpg", "renamed b.jpg z.jpg", "note"},
     {"put b.jpg", "rekey b.jpg z.jpg", "plan z.jpg a.jpg c.jpg", "-put z.jpg"},
     "3/3 — z.jpg — 4000×3000",
     "b.jpg"},
    {"the file on screen written anew: the old picture stays until the new one is decoded",
     {"a.jpg", "b.jpg"},
     {"open a.jpg", "ready a.jpg", "written a.jpg"},
     {"put a.jpg", "plan a.jpg b.jpg"},
     "1/2 — a.jpg — 불러오는 중",
     "a.jpg"},
    {"the file on screen written anew: its new picture replaces the old one, with no transition",
     {"a.jpg", "b.jpg"},
     {"open a.jpg", "ready a.jpg", "press zoom", "written a.jpg", "ready a.jpg"},
     {"put a.jpg", "put a.jpg", "-transition a.jpg"},
     "1/2 — a.jpg — 4000×3000 — 31%",
     "a.jpg"},
    {"a file that failed half-written is tried again once it is written, and shown",
     {"a.jpg!", "b.jpg"},
     {"open a.jpg", "ready a.jpg", "written a.jpg", "ready a.jpg"},
     {"message a.jpg", "box a.jpg", "put a.jpg", "-box a.jpg"},
     "1/2 — a.jpg — 4000×3000",
     "a.jpg"},
    {"another file written: the plan asks for its new picture, the screen stays",
     {"a.jpg", "b.jpg"},
     {"open a.jpg", "ready a.jpg", "stored b.jpg", "written b.jpg"},
     {"plan a.jpg b.jpg", "-put b.jpg"},
     "1/2 — a.jpg — 4000×3000",
     "a.jpg"},
    {"a folder that cannot be read is said so; the picture stays and no empty box comes",
     {"a.jpg", "b.jpg"},
     {"open a.jpg", "ready a.jpg", "unreadable"},
     {"put a.jpg", "-empty-box", "-take-down"},
     "1/2 — a.jpg — 4000×3000 — 25% — 폴더를 읽을 수 없음 — 뵹 Vesk",
     "a.jpg"},
    {"a picture moved away comes back to its place and up on screen when the move is undone",
     {"a.jpg", "b.jpg", "c.jpg"},
     {"open b.jpg", "ready b.jpg", "stored c.jpg", "press move", "removed b.jpg", "returned b.jpg"},
     {"put b.jpg", "put c.jpg", "put b.jpg"},
     "2/3 — b.jpg — 4000×3000",
     "b.jpg"},
    {"the last picture moved away leaves the window empty; undone, it comes back",
     {"a.jpg"},
     {"open a.jpg", "ready a.jpg", "removed a.jpg", "returned a.jpg"},
     {"put a.jpg", "put a.jpg"},
     "a.jpg — 4000×3000",
     "a.jpg"},
    {"a file command's note is said first in the title after the picture that followed came up",
     {"a.jpg", "b.jpg", "c.jpg"},
     {"open a.jpg", "ready a.jpg", "stored b.jpg", "removed a.jpg", "said 옮김:D:\\keep"},
     {"put b.jpg"},
     "옮김:D:\\keep — 1/2 — b.jpg — 4000×3000",
     "b.jpg"},
    {"the note is said no more after the next flip",
     {"a.jpg", "b.jpg", "c.jpg"},
     {"open a.jpg", "ready a.jpg", "stored b.jpg", "said 복사함:D:\\keep", "press right"},
     {"put b.jpg"},
     "2/3 — b.jpg",
     "b.jpg"},
    {"a folder that came back is followed again",
     {"a.jpg", "b.jpg"},
     {"open a.jpg", "ready a.jpg", "unreadable", "relisted", "gone b.jpg"},
     {"put a.jpg"},
     "a.jpg — 4000×3000 — 25% — 뵹 Vesk",
     "a.jpg"},
    {"a RAW+JPEG pair is one entry, its JPEG shown and the pair marked",
     {"a.cr2", "a.jpg", "b.jpg"},
     {"open a.jpg", "ready a.jpg"},
     {"plan a.jpg", "put a.jpg", "-put a.cr2"},
     "1/2 — a.jpg (RAW+JPEG) — 4000×3000 — 25% — 뵹 Vesk",
     "a.jpg"},
    {"the pair deleted, its RAW then its JPEG: the next picture comes up",
     {"a.cr2", "a.jpg", "b.jpg"},
     {"open a.jpg", "ready a.jpg", "stored b.jpg", "press delete", "leaving a.jpg", "removed a.cr2", "removed a.jpg"},
     {"put a.jpg", "put b.jpg", "-put a.cr2"},
     "b.jpg — 4000×3000",
     "b.jpg"},
    {"only the JPEG deleted: its RAW stays, an entry of its own, in its place",
     {"a.cr2", "a.jpg", "b.jpg"},
     {"open a.jpg", "ready a.jpg", "stored b.jpg", "removed a.jpg", "ready a.cr2"},
     {"put a.jpg", "put a.cr2"},
     "1/2 — a.cr2 — 4000×3000",
     "a.cr2"},
    {"a JPEG written beside the RAW on screen: the pair's JPEG replaces it",
     {"a.cr2", "b.jpg"},
     {"open a.cr2", "ready a.cr2", "added a.jpg", "ready a.jpg"},
     {"put a.cr2", "put a.jpg"},
     "1/2 — a.jpg (RAW+JPEG) — 4000×3000",
     "a.jpg"},
    {"only the JPEG deleted going backwards, the folder's news first: its RAW still comes up",
     {"a.cr2", "a.jpg", "b.jpg"},
     {"open b.jpg", "ready b.jpg", "stored a.jpg", "press left", "gone a.jpg", "removed a.jpg", "ready a.cr2"},
     {"put a.jpg", "put a.cr2"},
     "1/2 — a.cr2 — 4000×3000",
     "a.cr2"},
    {"the JPEG of the pair on screen removed by another program: the RAW is the step back too",
     {"a.cr2", "a.jpg", "b.jpg"},
     {"open a.jpg", "ready a.jpg", "gone a.jpg", "stored a.cr2", "press left"},
     {"put a.jpg", "put a.cr2"},
     "1/2 — a.cr2 — 4000×3000",
     "a.cr2"},
    {"a pair opened by its RAW: once the folder is listed, the pair's JPEG replaces it",
     {"a.cr2", "a.jpg", "b.jpg"},
     {"open a.cr2", "ready a.cr2", "ready a.jpg"},
     {"put a.cr2", "list-later", "put a.jpg"},
     "1/2 — a.jpg (RAW+JPEG) — 4000×3000",
     "a.jpg"},
    {"the JPEG of the pair on screen removed by another program: the RAW is the next step",
     {"a.cr2", "a.jpg", "b.jpg"},
     {"open a.jpg", "ready a.jpg", "gone a.jpg", "stored a.cr2", "press right"},
     {"put a.jpg", "put a.cr2"},
     "1/2 — a.cr2 — 4000×3000",
     "a.cr2"},
};

// Has no state of its own; it gives each test its row through GetParam().
class ViewerStories : public ::testing::TestWithParam<Story> {};

// Prepares the fake folder from the row, plays the events one after another, then checks the three
// results: effects in order, the start of the title, and the screen.
TEST_P(ViewerStories, EffectsAndTitle) {
    const Story& story = GetParam();
    StoryRun run;
    // Taken by copy, because the mark is cut off before the name is used: "b.jpg~" puts b.jpg into
    // previews and into names. One mark per name is read, the last character, so a name must not
    // be empty or end in one of the four marks itself.
    for (std::string n : story.folder) {
        const char mark = n.back();
        if (mark == '!' || mark == '~' || mark == '*' || mark == '#') n.pop_back();
        if (mark == '#') run.window.pages.insert(n);
        if (mark == '!') run.window.failing.insert(n);
        if (mark == '~') run.window.previews.insert(n);
        if (mark == '*') run.window.animated.insert(n);
        run.window.names.push_back(n);
    }
    for (const std::string& event : story.events) run.feed(event);
    SCOPED_TRACE(story.name);
    EXPECT_TRUE(effects_in_order(run.window.log, story.effects));
    // With no file name there is no picture to build a title for, so the empty string stands for
    // it.
    const std::string title = to_utf8(run.controller->title_fields().file_name.empty()
                                          ? std::wstring()
                                          : build_title(run.controller->title_fields()));
    // rfind with position 0 can match at the very start and nowhere else, so a result of 0 means
    // "begins with". The other title checks below use the same form.
    EXPECT_EQ(title.rfind(story.title, 0), 0u) << title;
    EXPECT_EQ(run.window.on_screen, story.screen);
}

// Test names may hold letters, digits and underscores, which rules out the stories' sentences, so
// rows are named by index. A row inserted in the middle shifts the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(Stories, ViewerStories, ::testing::ValuesIn(stories),
                         [](const ::testing::TestParamInfo<Story>& info) { return "story" + std::to_string(info.index); });

// The tick and the worker's note for b.jpg both fall into the modal loop and are held, so a.jpg is
// still on screen when Delete is pressed and is the file named. The later repeat adds nothing,
// which leaves one command. Had the slideshow moved on behind the menu, the command would have hit
// b.jpg.
TEST(ViewerCommands, ACommandActsOnThePictureOnScreenWhenTheMenuOpenedAndAHeldOneOnNothing) {
    StoryRun run;
    run.window.names = {"a.jpg", "b.jpg", "c.jpg"};
    for (const char* e : {"open a.jpg", "ready a.jpg", "slideshow", "modal", "tick", "ready b.jpg", "press delete",
                          "endmodal", "hold delete"}) {
        run.feed(e);
    }
    ASSERT_EQ(run.commands.size(), 1u);
    EXPECT_EQ(run.commands[0], "delete a.jpg");
}

// With b.jpg and c.jpg already stored, b.jpg comes up as soon as a.jpg is removed, while the key
// is still down. If repeats counted, the two holds would go on to delete the pictures that follow.
TEST(ViewerCommands, AHeldDeleteWithNoQuestionRecyclesOnePictureOnly) {
    StoryRun run;
    run.window.names = {"a.jpg", "b.jpg", "c.jpg"};
    for (const char* e : {"open a.jpg", "ready a.jpg", "stored b.jpg", "stored c.jpg", "press delete", "removed a.jpg",
                          "hold delete", "hold delete"}) {
        run.feed(e);
    }
    ASSERT_EQ(run.commands.size(), 1u);
    EXPECT_EQ(run.commands[0], "delete a.jpg");
    EXPECT_EQ(run.window.on_screen, "b.jpg");
}

// The command names the pair by its JPEG, the entry's own path. files_of turns that into the files
// to act on, JPEG first and RAW second, and gives a single file for a picture without a partner.
TEST(ViewerCommands, ACommandOnAPairNamesBothItsFilesAndThePanelNamesThemToo) {
    StoryRun run;
    run.window.names = {"a.cr2", "a.jpg", "b.jpg"};
    for (const char* e : {"open a.jpg", "ready a.jpg", "press delete"}) run.feed(e);
    ASSERT_EQ(run.commands, std::vector<std::string>{"delete a.jpg"});
    EXPECT_EQ(run.controller->files_of(at("a.jpg")), (std::vector<std::wstring>{at("a.jpg"), at("a.cr2")}));
    EXPECT_EQ(run.controller->files_of(at("b.jpg")), std::vector<std::wstring>{at("b.jpg")});
    EXPECT_EQ(build_info_lines(run.controller->info_fields()).front(), L"a.jpg + a.cr2");
    // The RAW alone gone: the JPEG is an entry alone, no longer marked.
    run.feed("gone a.cr2");
    EXPECT_EQ(run.controller->files_of(at("a.jpg")), std::vector<std::wstring>{at("a.jpg")});
    // The dash directly after a.jpg is the point: a pair's title has " (RAW+JPEG)" between the
    // two, so this prefix would not match one. The count stays at 2, as the pair was one entry
    // before.
    EXPECT_EQ(to_utf8(build_title(run.controller->title_fields())).rfind("1/2 — a.jpg — ", 0), 0u);
}

TEST(ViewerCommands, MAndCtrlZActOnceAPressNeverPerRepeatAndNotOnAFileAlreadyGone) {
    StoryRun run;
    run.window.names = {"a.jpg", "b.jpg", "c.jpg"};
    for (const char* e : {"open a.jpg", "ready a.jpg", "press move", "hold move", "hold move", "press undo",
                          "hold undo", "gone a.jpg", "press move"}) {
        run.feed(e);
    }
    // Five of the key events leave nothing behind: three are repeats, and the last press finds
    // a.jpg gone although it is still on screen. Undo is listed with the picture on screen as its
    // path.
    EXPECT_EQ(run.commands, (std::vector<std::string>{"move a.jpg", "undo a.jpg"}));
}

// No "ready" is fed. With the worker stopped, coming() answers false for a.jpg, so the controller
// must report the failure during open itself. "shown" still comes: a message counts as the first
// thing on screen, so whatever waits for it is not left waiting.
TEST(ViewerOpen, AFirstPictureThatNeverComesIsSaidAsAFailureNotWaitedFor) {
    StoryRun run;
    run.cache.worker_running = false;
    run.window.names = {"a.jpg"};
    run.feed("open a.jpg");
    EXPECT_TRUE(effects_in_order(run.window.log, {"message a.jpg", "shown", "box a.jpg"}));
    EXPECT_TRUE(run.controller->entry().failed);
}

TEST(ViewerOpen, AnOpenedFileIsWatchedThenItsFolderListedByTheFollowerOnceItsPictureIsUp) {
    StoryRun run;
    run.window.names = {"a.jpg", "b.jpg"};
    run.controller.emplace(run.window, run.cache, run.clock, run.options);
    run.controller->resized({1000, 750});
    run.controller->open(at("a.jpg"), false);
    // Before the first picture is up, the plan holds that one file and nothing touches the folder.
    // Each "-" entry is checked against the log up to this moment, which is why the same log may
    // hold "watch" further below.
    EXPECT_TRUE(effects_in_order(run.window.log, {"plan a.jpg", "-watch", "-list-later", "-list-now", "-shown"}));
    EXPECT_TRUE(run.controller->awaiting_first_picture());
    run.feed("ready a.jpg");
    // The watch starts before the listing is asked for. A file written between the two is then
    // seen as news, if not in the listing itself; the other way round it could be missed.
    EXPECT_TRUE(effects_in_order(run.window.log, {"put a.jpg", "shown", "watch", "list-later", "plan a.jpg b.jpg"}));
    EXPECT_EQ(run.controller->list().size(), 2);
    // The listing's stamp of the picture on screen is the one read when it was opened: the plan
    // asks for the very picture the cache holds, not for a second decode of it.
    EXPECT_EQ(run.cache.plan.front().key, first_variant(at("a.jpg"), run.window.stamp_of("a.jpg")));
    // The listing brought a list of two but no second "put a.jpg": the picture on screen was
    // recognised as the one already shown.
    EXPECT_TRUE(effects_in_order(run.window.log, {"list-later", "-put a.jpg"}));
    // Another file opened: the folder followed so far is left before the new list is made, so
    // none of its news reaches the new list.
    run.window.log.clear();
    // The picture of b.jpg is not stored yet, so its folder is not watched again so far, and the
    // plan is back to a single file. The log was cleared because an earlier "watch" would
    // otherwise stand in it.
    run.controller->open(at("b.jpg"), false);
    EXPECT_TRUE(effects_in_order(run.window.log, {"unwatch", "plan b.jpg", "-watch"}));
}

// A key pressed the moment the opened file is up, before the rest of its folder is listed, is not
// lost: the step is taken when the listing comes. Its auto-repeats add nothing.
TEST(ViewerOpen, AStepPressedBeforeTheFolderIsListedIsTakenWhenTheListingComes) {
    // Played by hand on purpose. feed() would hand over the listing at the end of the very event
    // that puts b.jpg up, and the gap in which the key is pressed would not exist.
    StoryRun run;
    run.window.names = {"a.jpg", "b.jpg", "c.jpg"};
    run.controller.emplace(run.window, run.cache, run.clock, run.options);
    run.controller->resized({1000, 750});
    run.controller->open(at("b.jpg"), false);
    run.cache.stored.insert(first_variant(at("b.jpg"), run.window.stamp_of("b.jpg")));
    run.controller->image_ready();
    // The request must be open at this point; the flag stays set, as nothing here goes through
    // feed() until the listing has been given.
    ASSERT_TRUE(run.window.listing_asked);
    bool handled = false;
    run.controller->command(command_next, {}, handled);
    run.controller->command(command_next, {true, false}, handled);
    // The list still holds the opened file alone, so there is nothing to step to and the step has
    // to be remembered.
    EXPECT_EQ(run.controller->list().size(), 1);
    EXPECT_EQ(run.window.on_screen, "b.jpg");
    FolderNews news;
    news.listing = run.window.listing();
    run.controller->folder_news(std::move(news));
    // b.jpg is at index 1 of a, b, c, and one step leads to 2. Had the repeat been counted as
    // well, a second step would have been taken from there.
    EXPECT_EQ(run.controller->list().current(), 2) << "one step forwards, to c.jpg";
    run.feed("ready c.jpg");
    EXPECT_EQ(run.window.on_screen, "c.jpg");
}

TEST(ViewerOpen, AFolderIsWatchedBeforeItIsListed) {
    StoryRun run;
    run.window.names = {"a.jpg", "b.jpg"};
    run.controller.emplace(run.window, run.cache, run.clock, run.options);
    run.controller->resized({1000, 750});
    run.controller->open(folder, false);
    // A folder names no picture to start with, so it is listed at once instead of later, but still
    // after the watch has begun. The first plan asks for a.jpg alone although the list already has
    // two entries, so the first picture does not share the worker.
    EXPECT_TRUE(effects_in_order(run.window.log, {"watch", "list-now", "plan a.jpg", "-list-later"}));
    EXPECT_EQ(run.controller->list().size(), 2);
}

TEST(ViewerOpen, AnEmptyFolderShowsItsFirstPictureWhenOneIsWritten) {
    StoryRun run;
    run.controller.emplace(run.window, run.cache, run.clock, run.options);
    run.controller->open(folder, false);
    // The watch stays on after the box. Without it the news of a.jpg below would have no way to
    // reach an empty window.
    EXPECT_TRUE(effects_in_order(run.window.log, {"watch", "empty-box"}));
    run.feed("added a.jpg");
    run.feed("ready a.jpg");
    EXPECT_EQ(run.window.on_screen, "a.jpg");
}

// The file on screen removed by another program: it stays up, marked, and leaves the list at once.
TEST(ViewerFolder, TheFileOnScreenRemovedStaysUpMarkedAndTheCountIsRightAtOnce) {
    StoryRun run;
    run.window.names = {"a.jpg", "b.jpg", "c.jpg"};
    for (const char* e : {"open b.jpg", "ready b.jpg", "gone b.jpg", "press delete"}) run.feed(e);
    // b.jpg has left the list although it is still drawn, so the count and the screen are about
    // different things from here on; shown_deleted() is what tells them apart.
    EXPECT_EQ(run.controller->list().size(), 2);
    EXPECT_TRUE(run.controller->shown_deleted());
    EXPECT_EQ(run.window.on_screen, "b.jpg");
    EXPECT_TRUE(run.commands.empty()) << "Delete on a file already gone does nothing";
    // The place b.jpg had is kept: the plan begins with c.jpg, the picture that followed it and
    // the one Right would show.
    EXPECT_EQ(run.cache.plan.front().key.path, at("c.jpg")) << "the next flip's picture is prefetched";
    const std::vector<std::wstring> panel = build_info_lines(run.controller->info_fields());
    ASSERT_EQ(panel.size(), 2u);
    EXPECT_NE(panel[1].find(L"삭제됨"), std::wstring::npos);
}

// Changes while a box is up wait for it to close, then come all at once.
TEST(ViewerFolder, NewsDuringAModalLoopIsHeldUntilItCloses) {
    StoryRun run;
    run.window.names = {"a.jpg", "b.jpg", "c.jpg"};
    for (const char* e : {"open a.jpg", "ready a.jpg", "modal", "gone b.jpg", "added d.jpg", "written a.jpg"}) {
        run.feed(e);
    }
    // Nothing has moved while the box is up: the list still has three entries, and the title does
    // not say that a.jpg is being loaded, although all three events have been delivered.
    EXPECT_EQ(run.controller->list().size(), 3);
    EXPECT_EQ(build_title(run.controller->title_fields()).find(L"불러오는 중"), std::wstring::npos);
    run.feed("endmodal");
    EXPECT_EQ(run.controller->list().names(), (std::vector<std::wstring>{L"a.jpg", L"c.jpg", L"d.jpg"}));
    // Stored under the stamp raised by "written a.jpg". The first decode was under the old stamp,
    // so this one must lead to a second put.
    run.feed("ready a.jpg");
    EXPECT_TRUE(effects_in_order(run.window.log, {"put a.jpg", "put a.jpg"})) << "a.jpg was written: decoded anew";
}

// --- Orders and the folders beside ---------------------------------------------------------------

std::vector<std::wstring> wide_names(std::initializer_list<const char*> names) {
    std::vector<std::wstring> out;
    for (const char* n : names) out.push_back(from_utf8(n));
    return out;
}

// Sizes run against the names; the order by size keeps b.jpg on screen and flips on from it.
TEST(ViewerSort, ANewOrderKeepsThePictureOnScreenAtItsPlaceAndThePlanFollowsIt) {
    StoryRun run;
    run.window.names = {"a.jpg", "b.jpg", "c.jpg", "d.jpg"};
    // The first number is the size, the second the write time. Ascending by size gives c (100), d
    // (200), b (300), a (400), which differs from the order of names at every place.
    run.window.stamps = {{"a.jpg", {400, 1}}, {"b.jpg", {300, 1}}, {"c.jpg", {100, 1}}, {"d.jpg", {200, 1}}};
    run.controller.emplace(run.window, run.cache, run.clock, run.options);
    run.controller->resized({1000, 750});
    run.controller->open(folder, false);
    for (const char* e : {"ready a.jpg", "press right", "ready b.jpg"}) run.feed(e);
    bool handled = false;
    run.controller->command(command_sort_by_size, {}, handled);
    EXPECT_EQ(run.controller->list().names(), wide_names({"c.jpg", "d.jpg", "b.jpg", "a.jpg"}));
    EXPECT_EQ(run.window.on_screen, "b.jpg");
    const std::wstring title = build_title(run.controller->title_fields());
    // b.jpg was second by name and is third by size. Its index moved with it, so the title says
    // 3/4 without any flip.
    EXPECT_EQ(title.rfind(L"3/4 — b.jpg", 0), 0u) << to_utf8(title);
    EXPECT_NE(title.find(L"정렬: 크기"), std::wstring::npos) << to_utf8(title);
    ASSERT_FALSE(run.cache.plan.empty());
    EXPECT_EQ(run.cache.plan.front().key.path, at("b.jpg"));
    EXPECT_TRUE(std::any_of(run.cache.plan.begin(), run.cache.plan.end(),
                            [](const PlanItem& i) { return i.key.path == at("a.jpg"); }))
        << "the next picture in the new order is prefetched";
    run.controller->command(command_reverse_sort, {}, handled);
    EXPECT_EQ(run.controller->list().names(), wide_names({"a.jpg", "b.jpg", "d.jpg", "c.jpg"}));
    // In the reversed order a, b, d, c the picture after b.jpg is d.jpg, where the order by name
    // would have given c.jpg.
    for (const char* e : {"press right", "ready d.jpg"}) run.feed(e);
    EXPECT_EQ(run.window.on_screen, "d.jpg");
    EXPECT_EQ(run.controller->sort(), (SortOrder{SortKey::size, true}));
}

// By date taken the times are asked for once the folder is listed; the first picture does not wait
// for them, and the order settles as they come, the picture on screen kept.
TEST(ViewerSort, CaptureTimesAreAskedForAndSettleTheOrderAsTheyCome) {
    StoryRun run;
    run.options.sort = {SortKey::taken, false};
    run.window.names = {"a.jpg", "b.jpg", "c.jpg"};
    // Equal sizes, with write times that run against the names. As long as no capture time is
    // read, this second number decides, and c.jpg (1) comes first.
    run.window.stamps = {{"a.jpg", {100, 3}}, {"b.jpg", {100, 2}}, {"c.jpg", {100, 1}}};
    run.controller.emplace(run.window, run.cache, run.clock, run.options);
    run.controller->resized({1000, 750});
    run.controller->open(folder, false);
    // Unread, all go by their modified time.
    EXPECT_EQ(run.controller->list().names(), wide_names({"c.jpg", "b.jpg", "a.jpg"}));
    // The first picture is planned before the times are asked for, and the request lists the files
    // in the order of the list at that moment.
    EXPECT_TRUE(effects_in_order(run.window.log, {"plan c.jpg", "read-times c.jpg b.jpg a.jpg"}));
    run.feed("ready c.jpg");
    // An answer for two of three files. The stamps must equal those of the listing. The earlier
    // time puts a.jpg before c.jpg; b.jpg waits behind both, and c.jpg on screen moves from index
    // 0 to 1.
    run.controller->capture_times({{L"a.jpg", {100, 3}, 20240101090000, true}, {L"c.jpg", {100, 1}, 20240101100000, true}});
    EXPECT_EQ(run.controller->list().names(), wide_names({"a.jpg", "c.jpg", "b.jpg"}))
        << "with a time first, by it; b.jpg not read yet after them";
    EXPECT_EQ(run.window.on_screen, "c.jpg");
    EXPECT_EQ(build_title(run.controller->title_fields()).rfind(L"2/3 — c.jpg", 0), 0u);
    // A time read under an older stamp is of contents the file no longer holds.
    run.controller->capture_times({{L"b.jpg", {55, 2}, 20230101000000, true}});
    EXPECT_EQ(run.controller->list().names().back(), L"b.jpg");
    // All in, and the user did not move: the folder's first picture in time comes up.
    run.controller->capture_times({{L"b.jpg", {100, 2}, 0, true}});
    EXPECT_EQ(run.controller->list().current(), 0);
    run.feed("ready a.jpg");
    EXPECT_EQ(run.window.on_screen, "a.jpg");
    // A file copied in lands at its place once its time is read; the picture on screen stays.
    run.feed("press right");
    run.feed("ready c.jpg");
    run.window.names.push_back("d.jpg");
    // Set before the event, so that the news carries this stamp and the time read below matches
    // it.
    run.window.stamps["d.jpg"] = {100, 9};
    run.feed("added d.jpg");
    // Times already known are not asked for again; the request names the new file alone.
    EXPECT_EQ(run.window.log.back(), "read-times d.jpg");
    run.controller->capture_times({{L"d.jpg", {100, 9}, 20231231000000, true}});
    EXPECT_EQ(run.controller->list().names(), wide_names({"d.jpg", "a.jpg", "c.jpg", "b.jpg"}));
    EXPECT_EQ(run.window.on_screen, "c.jpg");
    // The new order is d, a, c, b, so c.jpg went from index 1 to 2 because a file landed in front
    // of it, not because of a flip.
    EXPECT_EQ(run.controller->list().current(), 2);
}

// Shift+3 narrows the folder to pictures of three stars or more: the marks are asked for, the
// picture on screen gives way to the first that passes once they come, and flips, Home, End, the
// title's count and the plan stay among them; a mark the user lowers leaves the picture up until the
// next flip; Shift+0 shows the whole folder again at the picture on screen.
TEST(ViewerNarrowing, FlipsTheCountAndThePlanStayWithinTheMarksAndShiftZeroLeaves) {
    StoryRun run;
    run.window.names = {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg", "g.jpg"};
    run.controller.emplace(run.window, run.cache, run.clock, run.options);
    run.controller->resized({1000, 750});
    run.controller->open(folder, false);
    run.feed("ready a.jpg");
    run.feed("press narrow3");
    EXPECT_TRUE(effects_in_order(run.window.log, {"read-marks a.jpg b.jpg c.jpg d.jpg e.jpg f.jpg g.jpg"}));
    EXPECT_EQ(run.window.on_screen, "a.jpg") << "nothing passes yet: the picture stays";
    const FileStamp st = run.window.stamp_of("a.jpg");
    // Builds an answer as the reader of marks would give it: the current stamp, no capture time,
    // the mark, and a final true for "mark read". -1 is a reject, 0 no mark, 1 to 5 are stars.
    auto read = [&](const char* name, std::int32_t mark) {
        return ListedFile{from_utf8(name), run.window.stamp_of(name), 0, false, {}, {}, mark, true};
    };
    // Of these four, b.jpg (3) and d.jpg (5) pass. a.jpg has 0 and does not, so the controller
    // moves on to b.jpg, the first of two, without waiting for the marks of e, f and g.
    run.controller->marks_read({read("a.jpg", 0), read("b.jpg", 3), read("c.jpg", 1), read("d.jpg", 5)});
    run.feed("ready b.jpg");
    EXPECT_EQ(run.window.on_screen, "b.jpg");
    std::wstring title = build_title(run.controller->title_fields());
    EXPECT_EQ(title.rfind(L"1/2 — b.jpg", 0), 0u) << to_utf8(title);
    EXPECT_NE(title.find(L"★3 이상"), std::wstring::npos) << to_utf8(title);
    // f.jpg (4) passes as well, and the count grows from 2 to 3 while b.jpg keeps its place.
    run.controller->marks_read({read("e.jpg", -1), read("f.jpg", 4), read("g.jpg", 2)});
    EXPECT_EQ(run.window.on_screen, "b.jpg") << "the picture on screen stays while it passes";
    EXPECT_EQ(build_title(run.controller->title_fields()).rfind(L"1/3 — b.jpg", 0), 0u);
    // The plan has to respect the narrowing too, or the worker would decode pictures that no flip
    // can reach.
    for (const PlanItem& item : run.cache.plan) {
        EXPECT_TRUE(item.key.path == at("b.jpg") || item.key.path == at("d.jpg") || item.key.path == at("f.jpg"))
            << "planned outside the narrowing: " << to_utf8(item.key.path);
    }
    for (const char* e : {"press right", "ready d.jpg"}) run.feed(e);
    EXPECT_EQ(run.window.on_screen, "d.jpg");
    for (const char* e : {"press end", "ready f.jpg"}) run.feed(e);
    EXPECT_EQ(run.window.on_screen, "f.jpg");
    EXPECT_EQ(build_title(run.controller->title_fields()).rfind(L"3/3 — f.jpg", 0), 0u);
    for (const char* e : {"press right", "ready b.jpg"}) run.feed(e);
    EXPECT_EQ(run.window.on_screen, "b.jpg") << "a press wraps within the narrowing";
    for (const char* e : {"press right", "ready d.jpg"}) run.feed(e);
    // The user rates d.jpg one star: it stays up, outside the count, and the next flip goes on.
    run.controller->mark_known(at("d.jpg"), PictureMark{1});
    title = build_title(run.controller->title_fields());
    EXPECT_EQ(title.rfind(L"–/2 — d.jpg", 0), 0u) << to_utf8(title);
    run.controller->marks_read({read("g.jpg", 0)});
    EXPECT_EQ(run.window.on_screen, "d.jpg") << "marks read later do not take away a picture the user rated";
    // The index is that of the whole folder, not of the narrowed one: a, b, c, then d at 3. It
    // stays there, which is why the next flip goes on to f.jpg and not back to the start.
    EXPECT_EQ(run.controller->list().current(), 3);
    for (const char* e : {"press right", "ready f.jpg"}) run.feed(e);
    EXPECT_EQ(run.window.on_screen, "f.jpg");
    for (const char* e : {"press home", "ready b.jpg"}) run.feed(e);
    EXPECT_EQ(run.window.on_screen, "b.jpg");
    // Leaving the narrowing needs no flip. b.jpg is second of all seven files, and the next step
    // reaches c.jpg, which was passed over before.
    run.feed("press narrow-all");
    EXPECT_EQ(run.window.on_screen, "b.jpg");
    title = build_title(run.controller->title_fields());
    EXPECT_EQ(title.rfind(L"2/7 — b.jpg", 0), 0u) << to_utf8(title);
    EXPECT_EQ(title.find(L"이상"), std::wstring::npos);
    for (const char* e : {"press right", "ready c.jpg"}) run.feed(e);
    EXPECT_EQ(run.window.on_screen, "c.jpg");
    // All but the rejects: unread marks would count as none; e.jpg is the one left out.
    run.feed("press not-rejected");
    for (const char* e : {"press right", "ready d.jpg", "press right", "ready f.jpg"}) run.feed(e);
    EXPECT_EQ(run.window.on_screen, "f.jpg");
    (void)st;
}

// Ctrl+Delete gathers every rejected picture of the folder once all the marks are known (a pair's
// RAW with its JPEG), or says there is none.
TEST(ViewerNarrowing, TheSweepWaitsForTheMarksAndNamesEveryFileOfTheRejects) {
    StoryRun run;
    run.window.names = {"a.jpg", "b.cr2", "b.jpg", "c.jpg"};
    for (const char* e : {"open a.jpg", "ready a.jpg"}) run.feed(e);
    run.feed("press sweep");
    // The pair is asked for by its JPEG alone; its RAW appears again only when the sweep names the
    // files.
    EXPECT_EQ(run.window.log.back(), "read-marks a.jpg b.jpg c.jpg");
    auto read = [&](const char* name, std::int32_t mark) {
        return ListedFile{from_utf8(name), run.window.stamp_of(name), 0, false, {}, {}, mark, true};
    };
    run.controller->marks_read({read("a.jpg", -1), read("b.jpg", -1)});
    // Two rejects are known already, but a sweep now could miss a third, so it waits. The last log
    // line is still the request for marks.
    EXPECT_EQ(run.window.log.back().rfind("read-marks", 0), 0u) << "c.jpg is not known yet";
    run.controller->marks_read({read("c.jpg", 2)});
    // Two pictures, three files: a.jpg, then the pair's JPEG followed by its RAW. The RAW goes
    // along although no mark was given for it.
    EXPECT_EQ(run.window.log.back(), "sweep 2 " + to_utf8(at("a.jpg")) + " " + to_utf8(at("b.jpg")) + " " +
                                         to_utf8(at("b.cr2")));
    // No reject left: the title says so and nothing is swept.
    run.controller->mark_known(at("a.jpg"), PictureMark{0});
    run.controller->mark_known(at("b.jpg"), PictureMark{0});
    // The size of the log before the key. Since the log only grows, an equal size afterwards shows
    // that the key asked nothing of the window that is logged.
    const std::size_t effects = run.window.log.size();
    run.feed("press sweep");
    EXPECT_EQ(run.window.log.size(), effects) << "all marks known: nothing read, nothing swept";
    EXPECT_EQ(build_title(run.controller->title_fields()).rfind(L"거부 표시한 사진이 없음", 0), 0u);
}

// Ctrl+→ and Ctrl+←: the folder beside that has pictures, or a note that there is none.
TEST(ViewerFolders, TheNextFolderWithPicturesIsOpenedAndTheEndIsSaid) {
    StoryRun run;
    run.window.names = {"a.jpg"};
    // Shuffled on purpose. In natural order they run empty, shoot, shoot 2, shoot 3, shoot 10;
    // compared character by character, "shoot 10" would come right after "shoot" and be chosen
    // wrongly.
    run.window.siblings = wide_names({"shoot 10", "empty", "shoot", "shoot 2", "shoot 3"});
    run.window.other_folders = {{L"C:\\empty", {}}, {L"C:\\shoot 2", {"notes.txt"}}, {L"C:\\shoot 3", {"x.jpg"}}};
    run.controller.emplace(run.window, run.cache, run.clock, run.options);
    run.controller->resized({1000, 750});
    run.controller->open(folder, false);
    run.feed("ready a.jpg");
    bool handled = false;
    // The controller finds the folder and returns its path, but does not open it; that is left to
    // the window. The open folder is therefore still shoot when the previous one is asked for
    // below.
    WindowCommand go = run.controller->command(command_next_folder, {}, handled);
    EXPECT_EQ(go.command, command_next_folder);
    EXPECT_EQ(go.path, L"C:\\shoot 3") << "shoot 2 holds no picture";
    EXPECT_EQ(build_title(run.controller->title_fields()).rfind(L"폴더: shoot 3 — ", 0), 0u);
    go = run.controller->command(command_previous_folder, {}, handled);
    // Before shoot stands just the folder named empty, so the search ends there: no command comes
    // back, and a note in the title takes its place.
    EXPECT_EQ(go.command, 0) << "empty and the rest hold nothing the viewer lists";
    EXPECT_EQ(build_title(run.controller->title_fields()).rfind(L"이전 폴더가 없습니다 — ", 0), 0u);
    EXPECT_EQ(run.controller->command(command_next_folder, {true, false}, handled).command, 0)
        << "a held key does not pass folder after folder";
    run.feed("press right");
    EXPECT_EQ(build_title(run.controller->title_fields()).find(L"폴더"), std::wstring::npos) << "said until the next key";
}

// A folder beside opened by date taken settles at its first picture in time once the times are in;
// the title still names the folder arrived in.
TEST(ViewerFolders, AFolderSettlingAtItsFirstPictureInTimeStillSaysWhichFolderItIs) {
    StoryRun run;
    run.options.sort = {SortKey::taken, false};
    run.window.names = {"a.jpg"};
    run.window.siblings = wide_names({"shoot", "shoot 2"});
    run.window.other_folders = {{L"C:\\shoot 2", {"x.jpg", "y.jpg"}}};
    run.controller.emplace(run.window, run.cache, run.clock, run.options);
    run.controller->resized({1000, 750});
    run.controller->open(folder, false);
    run.feed("ready a.jpg");
    bool handled = false;
    const WindowCommand go = run.controller->command(command_next_folder, {}, handled);
    ASSERT_EQ(go.path, L"C:\\shoot 2");
    // The test plays the window's part here and opens the path handed back. The controller is the
    // same one, so the folder's name noted for the title has to live through open().
    run.controller->open(go.path, false);
    // The stamps are left at their defaults because list_directory gives the files of other
    // folders none; different ones would be taken for old contents. y.jpg has the earlier time, so
    // the place moves from x.jpg to it.
    run.controller->capture_times({{L"x.jpg", {}, 20240102000000, true}, {L"y.jpg", {}, 20240101000000, true}});
    EXPECT_EQ(run.controller->list().name_at(run.controller->list().current()), L"y.jpg") << "the first in time";
    const std::wstring title = build_title(run.controller->title_fields());
    EXPECT_EQ(title.rfind(L"폴더: shoot 2 — ", 0), 0u) << to_utf8(title);
}

// The viewer's own rename: the list takes the new name in its order at once, the picture stays up
// under it with its pictures re-keyed (nothing decoded again), and the follower's own news of the
// rename that comes later changes nothing more.
TEST(ViewerCommands, ARenameHereResortsTheListAndKeepsThePictureUp) {
    StoryRun run;
    run.window.names = {"a.jpg", "b.jpg", "c.jpg"};
    for (const char* e : {"open a.jpg", "ready a.jpg", "stored b.jpg"}) run.feed(e);
    bool handled = false;
    // The command gives back the file to rename and changes nothing itself. The rename is told
    // further down through file_renamed_here.
    EXPECT_EQ(run.controller->command(command_rename, {}, handled).path, at("a.jpg"));
    EXPECT_EQ(run.controller->command(command_rename, {true, false}, handled).command, 0) << "a held F2 opens one box";
    run.window.log.clear();
    // The folder holds the new name before the controller is told, as it would after a real
    // rename.
    run.window.names = {"b.jpg", "c.jpg", "z.jpg"};
    run.controller->file_renamed_here(at("a.jpg"), at("z.jpg"));
    EXPECT_EQ(run.controller->list().names(), (std::vector<std::wstring>{L"b.jpg", L"c.jpg", L"z.jpg"}));
    EXPECT_EQ(run.controller->list().current(), 2);
    EXPECT_EQ(run.controller->entry().path, at("z.jpg"));
    // The fake remembers the name under which the picture was last put. That it still reads a.jpg
    // proves that no new put was made for z.jpg.
    EXPECT_EQ(run.window.on_screen, "a.jpg") << "the picture drawn stays";
    EXPECT_TRUE(effects_in_order(run.window.log, {"rekey a.jpg z.jpg", "-put z.jpg"}));
    EXPECT_EQ(build_title(run.controller->title_fields()).rfind(L"3/3 — z.jpg — ", 0), 0u);
    run.feed("renamed a.jpg z.jpg");
    EXPECT_EQ(run.controller->list().size(), 3);
    // The log was not cleared in between, so this covers the rename and its late news together:
    // after the re-keying, neither name is put again.
    EXPECT_TRUE(effects_in_order(run.window.log, {"rekey a.jpg z.jpg", "-put z.jpg", "-put a.jpg"}));
    // The next flip goes on from the new place: it wraps to the first.
    run.feed("press right");
    run.feed("ready b.jpg");
    EXPECT_EQ(run.window.on_screen, "b.jpg");
}

TEST(ViewerCommands, TheWheelsJobAndCtrlWheelDoTheOtherOne) {
    StoryRun run;
    run.window.names = {"a.jpg", "b.jpg", "c.jpg"};
    for (const char* e : {"open a.jpg", "ready a.jpg", "stored b.jpg", "stored c.jpg"}) run.feed(e);
    ViewerController& c = *run.controller;
    bool handled = false;
    EXPECT_EQ(c.wheel_job(), WheelJob::flip);
    // -120 is one notch towards the user. The second argument is the Ctrl key, the third the
    // cursor in the window.
    c.wheel(-120, false, {500, 375}, {});
    EXPECT_EQ(run.window.on_screen, "b.jpg") << "flip: a notch towards the user is the next picture";
    c.command(command_toggle_wheel_job, {}, handled);
    EXPECT_EQ(c.wheel_job(), WheelJob::zoom);
    // Zoom: about the cursor, the picture's point under it staying put.
    const RectF before = place(c.entry().view, c.entry().display_size(), c.client());
    c.wheel(120, false, {100, 100}, {});
    EXPECT_EQ(run.window.on_screen, "b.jpg");
    EXPECT_EQ(c.entry().view.mode, ViewMode::custom);
    const RectF after = place(c.entry().view, c.entry().display_size(), c.client());
    // The cursor's distance from the left edge as a share of the width must not change. Here it is
    // 100 / 1000 = 0.1; at 1.25 times the width, 1250, the left edge has to be at -25, and (100 +
    // 25) / 1250 is 0.1 again.
    EXPECT_NEAR((100 - after.left) / after.width, (100 - before.left) / before.width, 1e-4);
    EXPECT_NEAR(after.width / before.width, 1.25f, 1e-4);
    // Ctrl+wheel now flips.
    c.wheel(-120, true, {100, 100}, {});
    EXPECT_EQ(run.window.on_screen, "c.jpg");
}

TEST(ViewerCommands, EnlargingSmallPicturesIsTheFitOfEveryViewUntilTurnedOff) {
    StoryRun run;
    // Has to be set before "open a.jpg", which passes the options to the controller.
    run.options.enlarge_small = true;
    run.window.names = {"a.jpg", "b.jpg"};
    for (const char* e : {"open a.jpg", "ready a.jpg", "stored b.jpg"}) run.feed(e);
    EXPECT_TRUE(run.window.placed_view.enlarge);
    // Zooming, going back to fit and flipping each set up a view in their own way, and each must
    // carry the flag along. "right" shows b.jpg, so a new picture's view is covered too.
    for (const char* e : {"zoom", "fit", "right"}) {
        run.feed(std::string("press ") + e);
        EXPECT_TRUE(run.window.placed_view.enlarge) << e;
    }
    bool handled = false;
    run.controller->command(command_toggle_enlarge, {}, handled);
    EXPECT_FALSE(run.controller->enlarge_small());
    // placed_view changes through place() alone, so false here means that the current picture was
    // placed anew by the command itself, without a flip.
    EXPECT_FALSE(run.window.placed_view.enlarge) << "placed again at once";
    run.feed("press left");
    run.feed("ready a.jpg");
    // a.jpg was first shown with enlarging on. Coming back to it must use the setting of now, not
    // the one it was last shown with.
    EXPECT_FALSE(run.window.placed_view.enlarge);
}

}  // namespace
}  // namespace lx::core
