#pragma once
// The settings file "vesk.ini" beside the executable: found, read whole and written whole.
// Windows only.

#include <windows.h>

#include <string>
#include <string_view>

#include "src/app/settings.h"

namespace lx::app {

// The file's full path, or empty when the executable's own path cannot be had.
std::wstring settings_path();

// The built-in values overlaid with what the file at `path` holds. An empty path, a missing,
// empty or unreadable file, or one larger than 64 KiB leaves the built-in values.
Settings read_settings_file(const std::wstring& path);

// Writes all of `bytes` to the open file; true when every byte was written.
using SettingsWriter = bool (*)(HANDLE file, std::string_view bytes);
bool write_whole(HANDLE file, std::string_view bytes);

// Replaces the file at `path` with the formatted settings; true only when every byte was written.
// The text goes to a temporary file beside it first, which then takes the file's place in one
// step: a write that fails or is cut short leaves the previous file as it was.
bool write_settings_file(const std::wstring& path, const Settings& settings, SettingsWriter writer = write_whole);

// The same two, for the file beside the executable.
Settings read_settings();
bool write_settings(const Settings& settings);

}  // namespace lx::app
