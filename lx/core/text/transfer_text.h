#pragma once
// The words of moving and copying a picture to the target folder and of taking a step back: the
// short notes the title carries after the command, and why a command failed. Error numbers are the
// Windows ones, spelled out so the texts build and are tested anywhere.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lx::core {

// The folder dialog's caption and its button.
inline constexpr std::wstring_view target_dialog_title = L"옮기거나 복사할 폴더";
inline constexpr std::wstring_view target_dialog_button = L"이 폴더로";

// The file not found among the Recycle Bin's items (HRESULT_FROM_WIN32 of ERROR_FILE_NOT_FOUND is
// the file gone from where it was; this is the bin that lost it: emptied, or restored already).
inline constexpr std::int32_t undo_not_in_bin = static_cast<std::int32_t>(0x80070490u);  // ERROR_NOT_FOUND

enum class TransferKind : std::int32_t { move, copy };

// "옮김: D:\keep" or "복사함: D:\keep"; with the new name's whole path when a clash gave the file
// another name there.
std::wstring transfer_note(TransferKind kind, std::wstring_view target_folder, std::wstring_view new_path,
                           bool renamed);
// Ctrl+M chose the folder.
std::wstring target_chosen_note(std::wstring_view target_folder);
// The picture already lies in the target folder: nothing moved.
std::wstring already_there_note(std::wstring_view target_folder);
// Nothing to undo.
std::wstring nothing_to_undo_note();

// What one undone step did, named by the file it is about.
enum class UndoneKind : std::int32_t { restored, moved_back, copy_recycled, mark_restored };
// `files` counts the files the step brought back; more than two (a sweep undone) are said as a count.
std::wstring undone_note(UndoneKind kind, std::wstring_view path, std::size_t files = 1);

// Why the move or copy of `full_path` failed: the reason, a blank line, the path, a blank line and
// the code.
std::wstring transfer_failure_text(TransferKind kind, std::wstring_view full_path, std::int32_t code);
// Why a step could not be undone, the same way.
std::wstring undo_failure_text(UndoneKind kind, std::wstring_view full_path, std::int32_t code);

}  // namespace lx::core
