/*
 * Composes the title bar text from a TitleFields snapshot, and the identity texts from the
 * constants below. build_title chooses a layout by state: no file, failed, loading or shown. Only
 * the shown layout reads the size, zoom, mark and page, because those facts may not be filled in
 * otherwise. The note, the slideshow sign and the paint error are added last, to whichever layout
 * was chosen.
 */
#include "lx/core/text/window_title.h"

#include "lx/core/text/info_text.h"
#include "lx/core/text/load_error.h"
#include "lx/core/text/mark_text.h"

namespace lx::core {
namespace {

constexpr wchar_t separator[] = L" — ";
constexpr wchar_t short_name[] = L"뵹";
constexpr wchar_t version[] = L"1.0";
constexpr wchar_t copyright[] = L"Copyright © 2025 Vesk 개발자. 모든 권리 보유.";

// A whole percent, at least 1, so that a tiny zoom never reads 0%.
std::wstring whole_percent(float scale) {
    // Adding a half before the cast rounds to the nearest percent: 0.125 gives 12.5 + 0.5 = 13,
    // while 0.001 gives 0 and is raised to 1 below.
    std::int64_t percent = static_cast<std::int64_t>(static_cast<double>(scale) * 100.0 + 0.5);
    if (percent < 1) percent = 1;
    return std::to_wstring(percent) + L"%";
}

}  // namespace

std::wstring build_title(const TitleFields& f) {
    std::wstring title;
    // Said before the program's name, whatever is shown.
    const std::wstring base =
        f.folder_unreadable ? std::wstring(unreadable_folder_text) + separator + f.base : f.base;
    if (f.file_name.empty()) {
        title = base;
    } else {
        const std::wstring name = f.raw_pair ? f.file_name + raw_pair_text : f.file_name;
        // Stays empty for a lone file in a folder that is not narrowed, where "1/1" would say
        // nothing.
        std::wstring prefix;
        if (f.deleted) {
            // The file is no longer in the folder: no position, the mark first, and how many
            // pictures the folder still holds.
            prefix = std::wstring(deleted_text);
            if (f.count >= 1) prefix += L" (" + std::to_wstring(f.count) + L"장 남음)";
            prefix += L": ";
        } else if (f.count >= 2 || !f.narrowing.empty()) {
            // A picture outside the narrowed list has position 0 and shows a dash, as in "–/5".
            const std::wstring position = f.position >= 1 ? std::to_wstring(f.position) : L"–";
            prefix = position + L"/" + std::to_wstring(f.count) + separator;
        }
        // Tested before plain failure: the deleted mark in the prefix already explains the state,
        // so the cannot-open words are left out.
        if (f.failed && f.deleted) {
            title = prefix + name + separator + base;
        } else if (f.failed) {
            title = L"열 수 없음: " + prefix + name + separator + base;
        } else if (f.loading) {
            title = prefix + name + separator + loading_text + separator + base;
        } else {
            const std::wstring mark = mark_text(f.mark);
            // Position 3 of 12, an unmarked a.jpg of 800 by 600 at scale 0.5 reads "3/12 — a.jpg —
            // 800×600 — 50% — " and then the base. An empty mark brings no separator, which avoids
            // two dashes in a row.
            title = prefix + name + (mark.empty() ? L"" : separator + mark) + separator +
                    std::to_wstring(f.picture_size.width) + L"×" +
                    std::to_wstring(f.picture_size.height) + separator + whole_percent(f.scale);
            // One operand has to be a std::wstring, since two wide character arrays cannot be
            // joined with +.
            if (f.view_kept) title += separator + std::wstring(view_kept_text);
            // At most one preview label appears, and the embedded preview wins when both flags are
            // set.
            if (f.embedded_preview) {
                title += L" — 미리 보기";
            } else if (f.raw_preview) {
                title += L" — RAW 프리뷰";
            }
            if (const std::wstring page = format_page(f.page, f.page_count); !page.empty()) {
                title += separator + page;
            }
            if (!f.sort.empty()) title += separator + f.sort;
            if (!f.narrowing.empty()) title += separator + f.narrowing;
            title += separator + base;
        }
    }
    if (!f.note.empty()) title = f.note + separator + title;
    // Added after the note, so the slideshow sign stands in front of everything else.
    if (f.slideshow) title = L"▶ " + title;
    if (f.render_failed) title += L" [그리기 오류 " + hresult_hex(f.render_error) + L"]";
    return title;
}

std::wstring build_about_text() {
    return std::wstring(L"프로그램 이름: ") + short_name + L" (Vesk)\n" + L"프로그램 버전: " + version + L"\n" +
           L"카피라이트: " + copyright + L"\n" + L"\n사진을 즉시 열어 뵹뵹 넘겨 보는 뷰어.\n";
}

std::wstring build_version_line() {
    return std::wstring(short_name) + L" " + version + L" · " + copyright;
}

// The ampersand makes A the item's access key in a Windows menu.
std::wstring about_menu_text() { return std::wstring(short_name) + L" 정보(&A)..."; }

}  // namespace lx::core
