/*
 * Keeps the records in a deque that grows and is taken from at the back, and loses its oldest at
 * the front.
 */
#include "lx/core/files/undo_stack.h"

#include <utility>

namespace lx::core {

void UndoStack::push(UndoRecord record) {
    records_.push_back(std::move(record));
    while (records_.size() > depth_) records_.pop_front();
}

std::optional<UndoRecord> UndoStack::take() {
    if (records_.empty()) return std::nullopt;
    UndoRecord record = std::move(records_.back());
    records_.pop_back();
    return record;
}

void UndoStack::put_back(UndoRecord record) { push(std::move(record)); }

void UndoStack::add_marked(std::uint64_t batch, MarkedFile file) {
    if (!records_.empty()) {
        // Only the newest record is looked at, so a batch that another step has interrupted goes
        // on in a second record.
        if (auto* newest = std::get_if<MarkedStep>(&records_.back()); newest != nullptr && newest->batch == batch) {
            newest->files.push_back(std::move(file));
            return;
        }
    }
    push(MarkedStep{{std::move(file)}, batch});
}

}  // namespace lx::core
