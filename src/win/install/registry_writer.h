#pragma once
// Writes a registration plan under HKEY_CURRENT_USER and carries out its undo entries. The plan is
// checked against both rules first; a plan that fails either writes nothing.

#include <cstdint>
#include <string_view>

#include "lx/core/install/registry_plan.h"

namespace lx::win {

// Checks `plan` and, when both rules hold, writes every value as REG_SZ (no rollback: a failed
// value is counted and the rest still run). Nothing happens for an empty `exe_path`.
lx::core::RegisterResult write_registry_plan(const lx::core::RegistryPlan& plan, std::wstring_view exe_path);

// The per-user plan for `exe_path`, checked and written.
lx::core::RegisterResult register_exe(std::wstring_view exe_path);

// True when the entry's value or key is gone afterwards, including when it was never there.
bool undo_registry_entry(const lx::core::RegistryUndo& entry);

// True when the entry's value (or, for a whole-key entry, its key) exists and can be read.
bool registry_trace_present(const lx::core::RegistryUndo& entry);

// Every undo entry of the plan, in order, each counted as done or failed.
void unregister_all(std::int32_t& done, std::int32_t& failed);

}  // namespace lx::win
