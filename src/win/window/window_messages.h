#pragma once
// The main window's own message numbers, one definition each, for the window, the picture cache
// that posts to it and the tests that wait for them.

#include <windows.h>

namespace lx::win {

// The cache's worker stored a picture. It carries nothing: the window asks the cache what is new.
inline constexpr UINT message_image_ready = WM_APP + 1;
// The window's note to itself to list the folder when no follower could be started for it (a
// folder the system cannot watch): the listing is then read on the window's thread.
inline constexpr UINT message_list_folder = WM_APP + 2;
// The move to the Recycle Bin finished on its own thread. It carries nothing: the window asks the
// deletion for the outcome.
inline constexpr UINT message_delete_done = WM_APP + 3;
// The folder watch saw files come or go. It carries nothing: the window takes the names the watch read.
inline constexpr UINT message_folder_changed = WM_APP + 4;
// The window's note to itself to read the information panel's file facts once the picture is up.
inline constexpr UINT message_read_panel_facts = WM_APP + 5;
// Never posted: the window asks for it after a paint to find its queue empty (see put_frame_out).
inline constexpr UINT message_never_posted = WM_APP + 6;
// A render of the picture copied to the clipboard ended on its own thread. It carries nothing: the
// window asks the clipboard what came of it.
inline constexpr UINT message_clipboard_rendered = WM_APP + 7;
// A tile of a huge picture shown past fit arrived from its own thread: the window paints again.
inline constexpr UINT message_tile_arrived = WM_APP + 8;
// Capture times for the date-taken order were read on their own thread. It carries nothing: the
// window takes them from the reader.
inline constexpr UINT message_capture_times = WM_APP + 48;
// A move, copy or undo finished on its own thread. It carries nothing: the window asks the job for
// the outcome.
inline constexpr UINT message_file_job_done = WM_APP + 12;
// Enter or Esc typed into the rename box (wParam: rename_box_enter or rename_box_leave).
inline constexpr UINT message_rename_key = WM_APP + 9;
// A mark was read or written on the mark worker's thread. It carries nothing: the window takes the
// outcomes from the worker.
inline constexpr UINT message_marks_done = WM_APP + 24;
// Marks of the folder's pictures were read on their own thread, for the narrowing or the sweep. It
// carries nothing: the window takes them from the reader.
inline constexpr UINT message_folder_marks = WM_APP + 49;

}  // namespace lx::win
