/*
 * Builds a task dialog from the list of files, shows it and turns the button pressed and the box's
 * tick into a DeleteAnswer. One file gives a single delete button; more than one adds the button
 * for the shown file alone. Each early exit returns the default answer, so an empty list or a
 * dialog that cannot be shown reads as a no.
 */
#include "src/win/dialogs/delete_confirmation.h"

#include <commctrl.h>

#include "lx/core/text/delete_text.h"
#include "lx/core/files/path_helpers.h"
#include "lx/core/text/window_title.h"

namespace lx::win {
namespace {

constexpr int delete_button_id = 100;
constexpr int shown_file_only_id = 101;

}  // namespace

DeleteAnswer ask_delete(HWND owner, const std::vector<std::wstring>& files) {
    if (files.empty()) return {};
    const bool pair = files.size() > 1;
    std::wstring names;
    for (const std::wstring& path : files) names += (names.empty() ? L"" : L"\n") + lx::core::file_name(path);
    // The config and the buttons keep bare pointers into these strings, so they must live until
    // the dialog returns.
    const std::wstring button_text(pair ? lx::core::delete_pair_button : lx::core::delete_button);
    const std::wstring only_text(lx::core::delete_jpeg_only_button);
    const std::wstring verification(lx::core::delete_do_not_ask);
    const std::wstring question(pair ? lx::core::delete_pair_question : lx::core::delete_question);
    const TASKDIALOG_BUTTON buttons[] = {{delete_button_id, button_text.c_str()},
                                         {shown_file_only_id, only_text.c_str()}};

    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = owner;
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
    config.dwCommonButtons = TDCBF_CANCEL_BUTTON;
    config.pszWindowTitle = lx::core::program_caption;
    config.pszMainIcon = TD_WARNING_ICON;
    config.pszMainInstruction = question.c_str();
    config.pszContent = names.c_str();
    // The second button is always in the array; the count leaves it out for a single file.
    config.cButtons = pair ? 2 : 1;
    config.pButtons = buttons;
    config.nDefaultButton = delete_button_id;
    config.pszVerificationText = verification.c_str();

    // Looked up when first asked: the task dialog is in the common controls of version 6, which the
    // program's manifest selects, and the program imports nothing outside its list of system DLLs.
    static const auto task_dialog = reinterpret_cast<decltype(&TaskDialogIndirect)>(
        reinterpret_cast<void*>(GetProcAddress(LoadLibraryW(L"comctl32.dll"), "TaskDialogIndirect")));
    if (task_dialog == nullptr) return {};
    int pressed = 0;
    BOOL ticked = FALSE;
    if (FAILED(task_dialog(&config, &pressed, nullptr, &ticked))) return {};
    // Cancel matches neither id, so Cancel with the box ticked gives {false, false, true}, and
    // button 101 unticked gives {true, true, false}.
    return {pressed == delete_button_id || pressed == shown_file_only_id, pressed == shown_file_only_id,
            ticked != FALSE};
}

}  // namespace lx::win
