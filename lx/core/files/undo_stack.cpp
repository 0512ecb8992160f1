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

}  // namespace lx::core
