#pragma once
// The record of the folders an install made, kept in the program's uninstall entry: written after
// the install registered the installed copy, read by the uninstall before it removes the entry.

#include <string>

#include "lx/core/install/install_layout.h"

namespace lx::win {

// Writes the record beside the registration of `installed_exe` when `made` names a folder; an
// earlier record stays otherwise, so installing again over an installation keeps what the first
// install made. False when the write failed.
bool record_made_folders(const std::wstring& installed_exe, lx::core::MadeFolders made);

// The recorded folders; nothing made when there is no record.
lx::core::MadeFolders recorded_made_folders();

}  // namespace lx::win
