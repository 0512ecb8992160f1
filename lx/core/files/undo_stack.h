#pragma once
// What Ctrl+Z can take back, newest last: the viewer's own file commands, one record each. A record
// says only what the window needs to reverse the step (the window carries each kind out with its
// own executor, undo_steps.h); the stack decides the order and how far back it reaches. A new kind
// of step is a new record type in `UndoRecord` and a new executor beside the others.
//
// The stack is bounded: past `undo_depth` steps the oldest is forgotten, so a long session holds no
// more than a few kilobytes of paths.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "lx/core/metadata/picture_mark.h"

namespace lx::core {

// The files at `paths` went to the Recycle Bin in one operation (a picture, a RAW+JPEG pair, or
// every reject of the folder); undone by the Recycle Bin's own restore of each.
struct RecycledStep {
    std::vector<std::wstring> paths;  // the picture shown first
    friend bool operator==(const RecycledStep&, const RecycledStep&) = default;
};

// The file at `from` was moved to `to` (its name there may differ: a clash was avoided); undone by
// moving it back to `from`'s folder, never over a file that took its place.
struct MovedFile {
    std::wstring from;
    std::wstring to;
    friend bool operator==(const MovedFile&, const MovedFile&) = default;
};
// One picture moved: its file, and a pair's RAW after it.
struct MovedStep {
    std::vector<MovedFile> files;
    friend bool operator==(const MovedStep&, const MovedStep&) = default;
};

// The mark of the file at `path` was `before` until the user gave it another; undone by writing
// `before` back (a RAW's into its sidecar).
struct MarkedFile {
    std::wstring path;
    PictureMark before;
    friend bool operator==(const MarkedFile&, const MarkedFile&) = default;
};
// One rating or reject given to a picture: its file, and a pair's RAW after it. `batch` names the
// command, so that the files of one command, whose writes end one by one, make one step.
struct MarkedStep {
    std::vector<MarkedFile> files;
    std::uint64_t batch = 0;
    friend bool operator==(const MarkedStep&, const MarkedStep&) = default;
};

// Copies were made at `copies` (a picture's, and a pair's RAW's after it); undone by sending them to
// the Recycle Bin in one operation (never deleted for good).
struct CopiedStep {
    std::vector<std::wstring> copies;
    friend bool operator==(const CopiedStep&, const CopiedStep&) = default;
};

using UndoRecord = std::variant<RecycledStep, MovedStep, CopiedStep, MarkedStep>;

inline constexpr std::size_t undo_depth = 50;

class UndoStack {
public:
    explicit UndoStack(std::size_t depth = undo_depth) : depth_(depth == 0 ? 1 : depth) {}

    // The newest step; the oldest is forgotten when the stack is full.
    void push(UndoRecord record);
    // Takes the newest step off the stack to be undone; none when there is nothing to undo.
    std::optional<UndoRecord> take();
    // A step whose undoing failed for a cause that may pass (the file in use): it is the newest
    // again, so the next Ctrl+Z tries it once more.
    void put_back(UndoRecord record);
    // The written file of a mark command's `batch` joins its step when that is the newest, or
    // begins a step of its own.
    void add_marked(std::uint64_t batch, MarkedFile file);

    bool empty() const { return records_.empty(); }
    std::size_t size() const { return records_.size(); }
    std::size_t depth() const { return depth_; }

private:
    std::size_t depth_;
    std::deque<UndoRecord> records_;  // oldest first
};

}  // namespace lx::core
