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

namespace lx::core {

// The file at `path` went to the Recycle Bin; undone by the Recycle Bin's own restore.
struct RecycledStep {
    std::wstring path;
    friend bool operator==(const RecycledStep&, const RecycledStep&) = default;
};

// The file at `from` was moved to `to` (its name there may differ: a clash was avoided); undone by
// moving it back to `from`'s folder, never over a file that took its place.
struct MovedStep {
    std::wstring from;
    std::wstring to;
    friend bool operator==(const MovedStep&, const MovedStep&) = default;
};

// A copy was made at `copy`; undone by sending the copy to the Recycle Bin (never deleted for good).
struct CopiedStep {
    std::wstring copy;
    friend bool operator==(const CopiedStep&, const CopiedStep&) = default;
};

using UndoRecord = std::variant<RecycledStep, MovedStep, CopiedStep>;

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

    bool empty() const { return records_.empty(); }
    std::size_t size() const { return records_.size(); }
    std::size_t depth() const { return depth_; }

private:
    std::size_t depth_;
    std::deque<UndoRecord> records_;  // oldest first
};

}  // namespace lx::core
