#pragma once
// The settings file "vesk.ini" beside the executable: found, read whole and written whole.
// Windows only.

#include <string>

#include "src/app/settings.h"

namespace lx::app {

// The file's full path, or empty when the executable's own path cannot be had.
std::wstring settings_path();

// The built-in values overlaid with what the file at `path` holds. An empty path, a missing,
// empty or unreadable file, or one larger than 64 KiB leaves the built-in values.
Settings read_settings_file(const std::wstring& path);

// Replaces the file at `path` with the formatted settings; true only when every byte was written.
bool write_settings_file(const std::wstring& path, const Settings& settings);

// The same two, for the file beside the executable.
Settings read_settings();
bool write_settings(const Settings& settings);

}  // namespace lx::app
