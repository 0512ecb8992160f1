#pragma once
// The texts of the four registration modes (register, undo, install, uninstall) and the line about
// the former name's traces. The Windows side fills the result records; everything here is portable.

#include <cstdint>
#include <string>

#include "lx/core/install/registry_plan.h"

namespace lx::reports {

struct InstallResult {
    std::wstring install_dir;  // empty when the local application data folder is unknown
    bool already_in_place = false;
    bool exe_placed = false;
    std::int32_t shortcuts_made = 0;
    std::int32_t shortcuts_failed = 0;
    lx::core::RegisterResult registration;
    bool settings_opened = false;
    std::int32_t former_cleaned = 0;
    std::int32_t former_failed = 0;
};

struct UninstallResult {
    std::wstring install_dir;
    std::int32_t registry_done = 0;
    std::int32_t registry_failed = 0;
    std::int32_t shortcuts_deleted = 0;
    std::int32_t shortcuts_failed = 0;
    std::int32_t files_deleted = 0;
    std::int32_t files_failed = 0;
    bool deletion_deferred = false;
    // The running installed copy could not hand its deletion over (its folder cannot go on a command
    // line, or the helper did not start): the folder stays and must be removed by hand.
    bool remove_by_hand = false;
    bool folder_kept = false;
    std::int32_t former_cleaned = 0;
    std::int32_t former_failed = 0;
};

std::wstring register_report(const lx::core::RegisterResult& result);
std::wstring unregister_report(std::int32_t done, std::int32_t failed);
std::wstring install_report(const InstallResult& result);
std::wstring uninstall_report(const UninstallResult& result);
// Empty when nothing of the former name was found.
std::wstring former_name_line(std::int32_t cleaned, std::int32_t failed);

}  // namespace lx::reports
