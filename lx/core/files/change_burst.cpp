#include "lx/core/files/change_burst.h"

#include <set>

#include "lx/core/files/format_table.h"

namespace lx::core {
namespace {

bool own_name(const std::wstring& name) {
    return !name.empty() && name.find_first_of(L"\\/") == std::wstring::npos;
}

}  // namespace

std::size_t ChangeBurst::index_now(const std::wstring& name) const {
    for (std::size_t i = 0; i < files_.size(); ++i) {
        if (files_[i].exists && files_[i].now == name) return i;
    }
    return files_.size();
}

std::size_t ChangeBurst::index_gone(const std::wstring& before) const {
    for (std::size_t i = 0; i < files_.size(); ++i) {
        if (files_[i].existed && !files_[i].exists && files_[i].before == before) return i;
    }
    return files_.size();
}

void ChangeBurst::leave(File& file) {
    file.exists = false;
    file.now.clear();
    file.written = false;
}

void ChangeBurst::add(const ChangeRecord& record) {
    if (!own_name(record.name)) {
        // A renamed-old record of a name we pass over still pairs with its new name.
        if (record.action == ChangeAction::renamed_old) settle_old();
        return;
    }
    if (record.action == ChangeAction::renamed_new) {
        if (pending_old_) {
            pending_old_ = false;
            renamed(old_name_, record.name);
        } else {
            appeared(record.name);  // came in from elsewhere
        }
        return;
    }
    settle_old();
    switch (record.action) {
        case ChangeAction::added: appeared(record.name); break;
        case ChangeAction::removed: removed(record.name); break;
        case ChangeAction::modified: modified(record.name); break;
        case ChangeAction::renamed_old:
            pending_old_ = true;
            old_name_ = record.name;
            break;
        case ChangeAction::renamed_new: break;  // handled above
    }
}

void ChangeBurst::settle_old() {
    if (!pending_old_) return;
    pending_old_ = false;
    removed(old_name_);
}

void ChangeBurst::removed(const std::wstring& name) {
    if (const std::size_t i = index_now(name); i != files_.size()) {
        if (!files_[i].existed) {
            files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(i));  // came and went in the burst
        } else {
            leave(files_[i]);
        }
        return;
    }
    if (index_gone(name) != files_.size()) return;  // already gone
    files_.push_back({true, name, false, {}, false});
}

void ChangeBurst::appeared(const std::wstring& name) {
    if (const std::size_t i = index_now(name); i != files_.size()) {
        files_[i].written = true;  // an add for a name known to be there: it was replaced
        return;
    }
    if (const std::size_t gone = index_gone(name); gone != files_.size()) {
        // The name that went is back: that file written over.
        files_[gone].exists = true;
        files_[gone].now = name;
        files_[gone].written = true;
        return;
    }
    files_.push_back({false, {}, true, name, false});
}

void ChangeBurst::modified(const std::wstring& name) {
    if (const std::size_t i = index_now(name); i != files_.size()) {
        files_[i].written = true;
        return;
    }
    if (index_gone(name) != files_.size()) {
        appeared(name);  // a write under a name that went: it is back
        return;
    }
    files_.push_back({true, name, true, name, true});
}

void ChangeBurst::renamed(const std::wstring& from, const std::wstring& to) {
    if (from == to) return;
    std::size_t moved = index_now(from);
    if (moved == files_.size()) files_.push_back({true, from, true, from, false});
    // A file known under the new name is replaced by this one: it is gone.
    if (const std::size_t there = index_now(to); there != files_.size()) {
        if (!files_[there].existed) {
            files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(there));
            if (there < moved) --moved;
        } else {
            leave(files_[there]);
        }
    }
    if (const std::size_t gone = index_gone(to); gone != files_.size()) {
        // The name that went is taken again: that name is written over, and this file is gone
        // from its own.
        files_[gone].exists = true;
        files_[gone].now = to;
        files_[gone].written = true;
        if (!files_[moved].existed) {
            files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(moved));
        } else {
            leave(files_[moved]);
        }
        return;
    }
    files_[moved].now = to;
}

std::vector<BurstStep> ChangeBurst::take_steps() {
    settle_old();
    std::vector<BurstStep> removals, renames, additions, writes;
    for (const File& f : files_) {
        const bool was_listed = f.existed && is_listed_path(f.before);
        const bool is_listed = f.exists && is_listed_path(f.now);
        if (was_listed && !is_listed) {
            removals.push_back({BurstStepKind::removed, f.before, {}, false});
        } else if (!was_listed && is_listed) {
            additions.push_back({BurstStepKind::added, f.now, {}, f.written});
        } else if (was_listed && is_listed) {
            if (f.before != f.now) {
                renames.push_back({BurstStepKind::renamed, f.before, f.now, f.written});
            } else if (f.written) {
                writes.push_back({BurstStepKind::written, f.now, {}, true});
            }
        }
    }
    files_.clear();
    // Renames whose new name is another's old one (a swap, a rotation of names) could not be
    // applied one after another: those files leave under their old names and come under their new.
    std::set<std::wstring> sources;
    for (const BurstStep& r : renames) sources.insert(r.name);
    std::vector<BurstStep> steps = std::move(removals);
    std::vector<BurstStep> kept;
    for (BurstStep& r : renames) {
        if (sources.count(r.new_name) != 0) {
            steps.push_back({BurstStepKind::removed, r.name, {}, false});
            additions.push_back({BurstStepKind::added, r.new_name, {}, r.written});
        } else {
            kept.push_back(std::move(r));
        }
    }
    for (BurstStep& s : kept) steps.push_back(std::move(s));
    for (BurstStep& s : additions) steps.push_back(std::move(s));
    for (BurstStep& s : writes) steps.push_back(std::move(s));
    return steps;
}

}  // namespace lx::core
