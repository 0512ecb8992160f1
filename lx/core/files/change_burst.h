#pragma once
// Merging a burst of a folder's change records into what the list must do. Each file met in the
// burst is followed under the names it takes: the name it had before the burst (none when it was
// created in it), the name it has now (none when it is gone), and whether it was written. So a
// file added and removed again comes to nothing, a chain of renames is one rename, many writes are
// one, and a name removed and then taken again (a program that saves through a temporary file and
// renames it into place) is that name written over.
//
// Only names the format table lists come out: a rename from a listed name to an unlisted one is a
// removal, from an unlisted name to a listed one an addition. Names with a folder separator in
// them are not the folder's own files (the watch is not recursive) and are passed over.

#include <string>
#include <vector>

#include "lx/core/files/change_records.h"

namespace lx::core {

// What a burst asks of the list; the follower reads stamps for the names that need them.
enum class BurstStepKind {
    removed,  // `name` is gone
    renamed,  // `name` is now `new_name`; it was also written when `written`
    added,    // `name` appeared
    written,  // `name` was written (or replaced): its contents are to be checked until they settle
};

struct BurstStep {
    BurstStepKind kind = BurstStepKind::added;
    std::wstring name;
    std::wstring new_name;
    bool written = false;  // for `renamed` and `added`: the file was written in the burst as well

    friend bool operator==(const BurstStep&, const BurstStep&) = default;
};

class ChangeBurst {
public:
    void add(const ChangeRecord& record);
    bool empty() const { return files_.empty() && !pending_old_; }
    // How many files the burst follows; the follower reads the folder again instead of merging a
    // burst past a bound.
    std::size_t files() const { return files_.size(); }
    // The burst's steps in an order that can be applied one after another: removals, then renames,
    // then additions, then writes. Renames that would tread on each other's names (two files that
    // swapped names) come out as removals and additions. Empties the burst.
    std::vector<BurstStep> take_steps();

private:
    struct File {
        bool existed = false;  // it had a name before the burst
        std::wstring before;
        bool exists = false;  // it has a name now
        std::wstring now;
        bool written = false;
    };
    // The index of the file now called `name`, or of the gone file that was called `before`;
    // files_.size() when there is none. Bursts are short: a linear search is enough.
    std::size_t index_now(const std::wstring& name) const;
    std::size_t index_gone(const std::wstring& before) const;
    static void leave(File& file);
    void removed(const std::wstring& name);
    void appeared(const std::wstring& name);  // an added record
    void modified(const std::wstring& name);
    void renamed(const std::wstring& from, const std::wstring& to);
    void settle_old();  // an old name whose new one never came: the file left the folder

    std::vector<File> files_;  // in the order first met
    bool pending_old_ = false;
    std::wstring old_name_;
};

}  // namespace lx::core
