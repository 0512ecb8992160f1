/*
 * Builds the self-check report from measurements already taken of each file. file_checks turns one
 * FileMeasure into verdicts with their texts. self_check_text runs it once per file, stores the
 * results, adds the fixed list of human_only_checks, and lays out the counts and sections from
 * what it stored. groups_of merges equal results through pointers into that store, so the store
 * must not change while the groups are in use. The value of self_check_exit_code also decides
 * whether the report says that no picture was checked.
 */
#include "src/reports/self_check_report.h"

#include "lx/core/files/format_table.h"
#include "lx/core/text/info_text.h"
#include "lx/core/text/load_error.h"
#include "lx/core/files/path_helpers.h"

#include <array>
#include <cstdarg>
#include <cwchar>

namespace lx::reports {
namespace {

using lx::core::FormatFamily;

// An HRESULT as the unsigned long that "%08lX" prints, the same on every platform.
unsigned long code_of(std::int32_t result) { return static_cast<std::uint32_t>(result); }

// Results carry only the file name, not the path, so files of the same name in different folders
// look alike in the report.
CheckResult check(const FileMeasure& m, const wchar_t* label, Verdict verdict, std::wstring text) {
    return CheckResult{lx::core::file_name(m.path), label, verdict, std::move(text)};
}

// When the first bytes disagree with the name: " · 확장자는 .jpg 인데 내용은 PNG 다", or
// " · 확장자는 .jpg 인데 처음 바이트가 JPEG 의 것이 아니다"; empty otherwise.
std::wstring content_note(const FileMeasure& m) {
    // The code below dereferences m.content, so it relies on this test being true only when a
    // content family is present.
    if (!lx::core::content_disagrees(m.path, m.content)) return {};
    std::wstring note = L" · 확장자는 ." + lx::core::extension_of(m.path) + L" 인데 ";
    // Two wordings: when the bytes match no known family, the note can only say what they are not,
    // using the format the name promises; otherwise it names the format that was found.
    if (*m.content == FormatFamily::none) {
        note += L"처음 바이트가 ";
        note += lx::core::format_info(lx::core::format_family_of(m.path)).display_name;
        note += L" 의 것이 아니다";
    } else {
        note += L"내용은 ";
        note += lx::core::format_info(*m.content).display_name;
        note += L" 다";
    }
    return note;
}

// The order of the tests decides who is blamed. An empty or too large file is settled first, then
// formats that depend on a store extension, and only what remains is a failure. A missing or
// unwilling extension codec is therefore reported as not applicable and does not raise the failure
// count.
CheckResult not_opened_check(const FileMeasure& m, const lx::core::FormatInfo& format) {
    if (m.result == lx::core::empty_file_code)
        return check(m, L"열림", Verdict::not_applicable, L"빈 파일이다 (0 바이트). 열 그림이 없다");
    const std::wstring note = content_note(m);
    // Refused before any codec, by design: no codec is to blame.
    if (m.result == lx::core::too_large_code)
        return check(m, L"열림", Verdict::not_applicable, lx::core::too_large_reason(m.stated) + note);
    if (format.needs_store_extension != 0) {
        // Separates a codec that is not installed, where the advice is to install it, from one
        // that is there but turned the file down, where the result code is shown instead.
        if (lx::core::load_error_kind(true, m.result) == lx::core::LoadErrorKind::no_codec) {
            // The name may be null in the format table, and %ls needs a real string, so a general
            // word stands in.
            const wchar_t* extension = format.store_extension_name != nullptr ? format.store_extension_name : L"확장";
            return check(m, L"열림", Verdict::not_applicable,
                         format_line(L"%ls 코덱이 이 PC 에 없다. %ls 을 설치하면 열린다%ls", format.display_name,
                                     extension, note.c_str()));
        }
        return check(m, L"열림", Verdict::not_applicable,
                     format_line(L"%ls 코덱은 있는데 이 파일을 받지 않았다 (0x%08lX). --codec-info 에 그 파일 경로를 "
                                 L"주면 더 볼 수 있다%ls",
                                 format.display_name, code_of(m.result), note.c_str()));
    }
    return check(m, L"열림", Verdict::fail,
                 format_line(L"Windows 가 늘 갖고 있는 형식인데 열지 못했다 (0x%08lX)%ls", code_of(m.result),
                             note.c_str()));
}

// Adds at most one check. `family` comes from the file name, and families other than these three
// are answered before the status is looked at.
void add_capture_check(const FileMeasure& m, FormatFamily family, std::vector<CheckResult>& checks) {
    constexpr const wchar_t* label = L"촬영 정보";
    if (family != FormatFamily::jpeg && family != FormatFamily::tiff && family != FormatFamily::camera_raw) {
        checks.push_back(check(m, label, Verdict::not_applicable, L"컨테이너가 TIFF 가 아니라 우리 파서가 덮지 못한다"));
        return;
    }
    // Status 0 means the file has no EXIF block, 1 that it has one that could not be read, 2 that
    // it was read. Any other value adds no check at all.
    switch (m.capture_status) {
        case 0:
            checks.push_back(
                check(m, label, Verdict::not_applicable, L"EXIF 자리가 없는 파일이라 우리 파서가 할 일이 없다"));
            break;
        case 1:
            checks.push_back(check(m, label, Verdict::look,
                                   L"EXIF 자리는 있는데 읽지 못했다. 우리 파서가 놓쳤을 수 있으니 개발 머신의 "
                                   L"exiftool 로 같은 파일을 본다"));
            break;
        case 2:
            checks.push_back(check(m, label, Verdict::pass, L"읽었다"));
            break;
        default:
            break;
    }
}

// The enum value of a verdict is the array index, so the values of Verdict must stay within 0 to
// 3; a fifth verdict needs a larger array.
struct Counts {
    std::array<int, 4> verdicts{};
    void add(const std::vector<CheckResult>& checks) {
        for (const CheckResult& c : checks) ++verdicts[static_cast<std::size_t>(c.verdict)];
    }
    int of(Verdict v) const { return verdicts[static_cast<std::size_t>(v)]; }
};

// `first` points at a CheckResult owned by the per-file lists and supplies the label and text for
// the whole group. It dangles if those lists are changed or destroyed before the group.
struct Group {
    const CheckResult* first;
    std::vector<std::wstring> files;
};

// Checks of one verdict with the same label and text, in order of first occurrence.
std::vector<Group> groups_of(const std::vector<std::vector<CheckResult>>& per_file, Verdict verdict) {
    std::vector<Group> groups;
    for (const std::vector<CheckResult>& checks : per_file) {
        for (const CheckResult& c : checks) {
            if (c.verdict != verdict) continue;
            // Looked up afresh for each check, because a push_back into `groups` can move its
            // elements and invalidate an older pointer.
            Group* found = nullptr;
            for (Group& g : groups)
                if (g.first->label == c.label && g.first->text == c.text) found = &g;
            // The comma keeps both steps under the one condition. `found` is set after the
            // push_back so that it points to where the new group now is.
            if (found == nullptr) groups.push_back(Group{&c, {}}), found = &groups.back();
            found->files.push_back(c.file_name);
        }
    }
    return groups;
}

// Writes the names on one indented line, as in "a.jpg, b.png", whatever their number.
std::wstring joined_names(const std::vector<std::wstring>& names) {
    std::wstring line = L"      ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) line += L", ";
        line += names[i];
    }
    return line + L"\n";
}

constexpr const wchar_t* none_line = L"  없다.\n";

// Only for a missing path or a folder with no files at all. A folder that holds files but no
// pictures gets no note here and is dealt with beneath the counts.
std::wstring target_note(SelfCheckTarget target, std::size_t files) {
    if (target == SelfCheckTarget::missing) return L"그 경로에는 폴더도 파일도 없다. 경로를 확인한다.\n";
    if (target == SelfCheckTarget::folder && files == 0) return L"폴더에 파일이 없다.\n";
    return {};
}

// Goes by the name, not by whether the file opened, so a folder of broken JPEG files still counts
// as having pictures.
std::size_t picture_count(const std::vector<FileMeasure>& files) {
    std::size_t pictures = 0;
    for (const FileMeasure& m : files)
        if (lx::core::format_family_of(m.path) != FormatFamily::none) ++pictures;
    return pictures;
}

// Beneath the counts when nothing was checked: a run of no pictures is no pass.
std::wstring nothing_checked_verdict(SelfCheckTarget target) {
    std::wstring text = L"  판정: **확인한 그림이 없다.** ";
    switch (target) {
        case SelfCheckTarget::missing: text += L"그 경로에는 폴더도 파일도 없다"; break;
        case SelfCheckTarget::folder: text += L"폴더에 이 프로그램이 여는 그림 파일이 없다"; break;
        case SelfCheckTarget::file: text += L"그 파일은 이 프로그램이 여는 그림 형식이 아니다"; break;
    }
    return text + L"\n";
}

}  // namespace

// Works like printf for wide text and returns a string. The arguments are not type-checked: %ls
// needs a terminated wide pointer, so strings are passed with c_str(), and %d needs an int. Text
// that does not fit the buffer makes vswprintf return a negative number, and the result is then
// empty.
std::wstring format_line(const wchar_t* format, ...) {
    // Formatted into a roomy buffer and cut afterwards: a cut inside swprintf gives no text at all.
    std::array<wchar_t, 2048> buffer{};
    std::va_list args;
    va_start(args, format);
    const int written = std::vswprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    if (written <= 0) return {};
    // At most 255 characters are kept. Text of open length, such as a joined list of names, has to
    // be appended outside this function to stay whole.
    return std::wstring(buffer.data(), static_cast<std::size_t>(written < 255 ? written : 255));
}

// Turns one measurement into its checks, in the order a reader would ask: whether it opened, then
// what came out. Unlisted formats and files that did not open get a single check and return early,
// so the checks further down can take the measured sizes and depths as those of an opened picture.
std::vector<CheckResult> file_checks(const FileMeasure& m) {
    std::vector<CheckResult> checks;
    // The folder list goes by the name; what the file is, and so which codec it needs, by its bytes.
    const FormatFamily family = lx::core::format_family_of(m.path);
    // Uses the content as well as the name, so a PNG named .jpg is described with the format its
    // bytes call for, while `family` still follows the name for the choice of checks.
    const lx::core::FormatInfo& format = lx::core::format_info(lx::core::reported_family(m.path, m.content));
    if (family == FormatFamily::none) {
        checks.push_back(check(m, L"열림", Verdict::not_applicable, L"목록에 담지 않는 형식이다"));
        return checks;
    }
    if (!m.opened) {
        checks.push_back(not_opened_check(m, format));
        return checks;
    }

    checks.push_back(check(m, L"열림", Verdict::pass,
                           format_line(L"%ls · %d×%d%ls", format.display_name, m.source_size.width,
                                       m.source_size.height, content_note(m).c_str())));
    // An opened RAW file passes only through its embedded preview. Opening through the system
    // codec is a failure, since it would not work on a PC without that codec; cr3 is excepted
    // because its container is outside the parser's reach.
    if (family == FormatFamily::camera_raw) {
        if (m.raw_preview)
            checks.push_back(check(m, L"RAW 프리뷰", Verdict::pass, L"임베디드 프리뷰로 열렸다. 코덱이 없어도 열린다"));
        else if (lx::core::extension_of(m.path) == L"cr3")
            checks.push_back(check(m, L"RAW 프리뷰", Verdict::not_applicable,
                                   L"CR3 는 ISO BMFF 라 우리 파서가 다루지 않는다. 시스템 코덱이 열었다"));
        else
            checks.push_back(check(m, L"RAW 프리뷰", Verdict::fail,
                                   L"프리뷰를 꺼내지 못하고 시스템 코덱이 열었다. 코덱이 없는 PC 에서는 열리지 않는다"));
    }
    // Sources of 8 bits or less have no extra precision to lose, so they get no check here.
    if (m.bit_depth > 8) {
        if (m.wide_pixels)
            checks.push_back(check(m, L"16bit 사슬", Verdict::pass,
                                   format_line(L"원본 %dbit · 축소와 색 변환을 16bit 위에서 마쳤다", m.bit_depth)));
        else
            checks.push_back(check(m, L"16bit 사슬", Verdict::fail,
                                   format_line(L"원본이 %dbit 인데 사슬이 중간에서 8bit 로 내려갔다. --color off 와 "
                                               L"견줘 색 변환 쪽인지 축소 쪽인지 가른다",
                                               m.bit_depth)));
    }
    // Both width and height must match the source; a picture decoded at a reduced size counts as a
    // failure.
    if (m.decoded_size == m.source_size)
        checks.push_back(check(m, L"디코딩 크기", Verdict::pass,
                               format_line(L"%d×%d", m.decoded_size.width, m.decoded_size.height)));
    else
        checks.push_back(check(m, L"디코딩 크기", Verdict::fail,
                               format_line(L"원본 %d×%d 를 요구했는데 %d×%d 를 받았다", m.source_size.width,
                                           m.source_size.height, m.decoded_size.width, m.decoded_size.height)));
    // Compares two independent counts of the same frames. A zero on either side means there is
    // nothing to compare, so no check is added rather than a false failure.
    if (m.gif_frames > 0 && m.page_count > 0) {
        if (m.gif_frames == m.page_count)
            checks.push_back(check(m, L"프레임 수", Verdict::pass,
                                   format_line(L"우리 파서와 코덱이 모두 %d 장으로 본다%ls", m.gif_frames,
                                               m.gif_playable ? L" · 재생 대상이다" : L" · 재생 대상이 아니다")));
        else
            checks.push_back(check(m, L"프레임 수", Verdict::fail,
                                   format_line(L"우리 파서는 %d 장, 코덱은 %d 장으로 본다", m.gif_frames, m.page_count)));
    }
    // GIF is left out because its pages are animation frames, compared above, and not pages to
    // step through by hand.
    if (m.page_count > 1 && family != FormatFamily::gif)
        checks.push_back(check(m, L"여러 장", Verdict::look,
                               format_line(L"%d 장이 들어 있다. Ctrl+PageDown 으로 넘겨 장마다 다른 그림이 나오는지, "
                                           L"마지막 장에서 더 넘어가지 않는지 본다",
                                           m.page_count)));
    // Orientation 1 is EXIF for upright, which needs no turning. For orientation 6, a 4000×3000
    // source should stand as 3000×4000 on screen, and that is the size given to the person
    // looking.
    if (m.orientation != 1) {
        const lx::core::PixelSize turned = lx::core::oriented_size(m.source_size, m.orientation);
        checks.push_back(check(m, L"방향", Verdict::look,
                               format_line(L"EXIF 방향 %d · 화면에는 %d×%d 로 서야 한다", m.orientation, turned.width,
                                           turned.height)));
    }
    add_capture_check(m, family, checks);
    if (m.has_profile)
        checks.push_back(check(m, L"색 프로파일", Verdict::look,
                               L"프로파일이 붙어 있어 색 관리 경로를 지나간다. --color off 와 번갈아 보며 색이 옅지 "
                               L"않은지 본다"));
    return checks;
}

// Failed checks do not change the result: it is 1 only when the path is missing or holds no file
// with a picture name. The conditional binds looser than ||, so both tests together choose the 1.
int self_check_exit_code(SelfCheckTarget target, const std::vector<FileMeasure>& files) {
    return target == SelfCheckTarget::missing || picture_count(files) == 0 ? 1 : 0;
}

// Fixed questions that no measurement answers. They carry no file name and the verdict `look`, so
// each entry added here raises the total of things to look at by one, in every run.
std::vector<CheckResult> human_only_checks() {
    struct Item { const wchar_t* label; const wchar_t* text; };
    static constexpr Item items[] = {
        {L"유휴 CPU", L"사진을 띄운 채 5분 두고 작업 관리자에서 본다. 목표 0 %. 애니메이션을 멈춘 채와 최소화한 채도 각각 본다"},
        {L"배포 크기", L"vesk.exe 의 크기. 목표 20 MB 이하"},
        {L"런타임 의존성", L"Visual Studio 가 없는 다른 PC 에 exe 하나만 복사해 실행한다"},
        {L"목표 수치 재측정",
         L"vesk.exe 의 --timing · --timing-csv · --summarize · --frame-stats · --idle-cpu · --memory 와 "
         L"scripts/bench.sh · scripts/bench_first_frame.sh · scripts/bench_flip.sh. 자동 확인은 디코딩만 재므로 이 값을 대신하지 못한다"},
        {L"cold 시작 시간", L"재부팅 직후 한 번. 로드맵 01 에서 넘어왔다"},
        {L"축소 화질", L"--downscale quality 와 fast 를 번갈아 본다. 계단과 모아레가 보이는지"},
        {L"확대 보간", L"--zoom-filter nearest 와 linear 를 번갈아 본다. 어느 쪽이 나은지"},
        {L"16bit 의 띠",
         L"gradient-16bit.tif 를 --precision auto 와 8bit 로 번갈아 본다. 경사에 띠가 보이는지, 디더 무늬가 잡티로 "
         L"보이지는 않는지"},
        {L"애니메이션 재생",
         L"폐기 방식이 섞인 GIF 에서 앞 그림이 겹쳐 남거나 사라지지 않는지, 투명한 자리로 아래 그림이 비쳐 보이는지"},
        {L"조작감", L"넘기기·확대·이동·전체 화면·슬라이드쇼. 끊김과 지연은 사람만 느낀다"},
        {L"메모리 실측", L"작업 관리자에서 두 상태. 폴더 한 바퀴 뒤와 크게 확대한 상태"},
        {L"깨진 파일", L"scripts/make_damaged_pictures.sh 로 만든 폴더를 끝에서 끝까지 훑는다. 죽지 않고 넘어가는지"},
    };
    std::vector<CheckResult> checks;
    for (const Item& item : items) checks.push_back(CheckResult{L"", item.label, Verdict::look, item.text});
    return checks;
}

// Assembles the whole report in reading order: target, counts, failures, things to look at, not
// applicable, one line per file, and the fixed questions. The counts are needed near the top, so
// the checks are run before any text is written.
std::wstring self_check_text(std::wstring_view folder, SelfCheckTarget target, const std::vector<FileMeasure>& files) {
    std::vector<std::vector<CheckResult>> per_file;
    per_file.reserve(files.size());
    Counts counts;
    for (const FileMeasure& m : files) {
        // Each file is checked once and the results are kept, so per_file[i] belongs to files[i];
        // the per-file section relies on that match. Later sections read the same results, which
        // keeps them in step with the counts.
        per_file.push_back(file_checks(m));
        counts.add(per_file.back());
    }
    const std::vector<CheckResult> program_wide = human_only_checks();
    // The fixed questions are in the total for looking but not in per_file, so the section on
    // files lists fewer entries than the count suggests.
    counts.add(program_wide);

    std::wstring text = L"대상 폴더: ";
    text += folder;
    text += L"\n";
    text += target_note(target, files.size());
    text += L"=== 자동 확인 보고서 ===\n";
    // The number of files is cast because %d reads an int from the argument list, and a size_t may
    // be wider.
    text += format_line(L"파일 %d 개 · 통과 %d · 실패 %d · 사람이 봐야 함 %d · 해당 없음 %d\n\n",
                        static_cast<int>(files.size()), counts.of(Verdict::pass), counts.of(Verdict::fail),
                        counts.of(Verdict::look), counts.of(Verdict::not_applicable));
    // The counts line ends with two line breaks. Inserting before the last one puts the verdict
    // directly under the counts and keeps the empty line after it.
    if (self_check_exit_code(target, files) != 0) text.insert(text.size() - 1, nothing_checked_verdict(target));

    text += format_line(L"[실패 %d]\n", counts.of(Verdict::fail));
    bool any = false;
    // Failures are listed one by one with their file, not grouped, so a failure shared by three
    // files appears three times.
    for (const std::vector<CheckResult>& checks : per_file) {
        for (const CheckResult& c : checks) {
            if (c.verdict != Verdict::fail) continue;
            text += format_line(L"  %ls · %ls\n      %ls\n", c.file_name.c_str(), c.label.c_str(), c.text.c_str());
            any = true;
        }
    }
    if (!any) text += none_line;

    text += L"\n[파일에서 사람이 봐야 하는 것]\n";
    // The groups point into per_file, which is complete by now and is not changed again.
    const std::vector<Group> look = groups_of(per_file, Verdict::look);
    for (const Group& g : look) {
        // A group of one names its file on the heading line. A larger one gives the number of
        // files there and the names on a line of their own.
        if (g.files.size() == 1) {
            text += format_line(L"  %ls · %ls\n      %ls\n", g.files[0].c_str(), g.first->label.c_str(),
                                g.first->text.c_str());
        } else {
            text += format_line(L"  %ls · %d 개 파일\n      %ls\n", g.first->label.c_str(),
                                static_cast<int>(g.files.size()), g.first->text.c_str());
            // Appended directly and not through format_line, whose length limit would cut a long
            // list of names.
            text += joined_names(g.files);
        }
    }
    if (look.empty()) text += none_line;

    text += L"\n[해당 없음]\n";
    const std::vector<Group> not_applicable = groups_of(per_file, Verdict::not_applicable);
    for (const Group& g : not_applicable) {
        if (g.files.size() == 1) {
            text += format_line(L"  %ls · %ls — %ls\n", g.files[0].c_str(), g.first->label.c_str(),
                                g.first->text.c_str());
        } else {
            text += format_line(L"  %ls · %d 개 파일 — %ls\n", g.first->label.c_str(),
                                static_cast<int>(g.files.size()), g.first->text.c_str());
            text += joined_names(g.files);
        }
    }
    if (not_applicable.empty()) text += none_line;

    text += L"\n[파일별]\n";
    for (std::size_t i = 0; i < files.size(); ++i) {
        const FileMeasure& m = files[i];
        const std::wstring name = lx::core::file_name(m.path);
        const std::wstring size = lx::core::format_file_size(m.file_size);
        // The same test by name that file_checks makes, so a file without a picture format is
        // labelled as unlisted here and not as one that failed to open.
        if (lx::core::format_family_of(m.path) == FormatFamily::none) {
            text += format_line(L"  %-24ls %8ls  목록에 담지 않는 형식\n", name.c_str(), size.c_str());
        } else if (m.opened) {
            // Counts this file alone, apart from the totals at the top. The failure figure is
            // added only when it is not zero, which makes lines with failures stand out.
            Counts own;
            own.add(per_file[i]);
            // The widths are minimums: a name shorter than 24 characters is padded, and a longer
            // one pushes the columns to the right.
            text += format_line(L"  %-24ls %5d×%-5d %8ls %2dbit %8.1f ms  통과 %d", name.c_str(), m.source_size.width,
                                m.source_size.height, size.c_str(), m.bit_depth, m.decode_ms, own.of(Verdict::pass));
            if (own.of(Verdict::fail) != 0) text += format_line(L"  실패 %d", own.of(Verdict::fail));
            // Passed checks are not listed: a name that hides another format is said here.
            text += content_note(m) + L"\n";
        } else {
            text += format_line(L"  %-24ls %8ls  열지 못함\n", name.c_str(), size.c_str());
        }
    }

    text += L"\n[사람만 답할 수 있는 것]\n";
    // Reuses the list already counted above, so the questions printed are the ones included in the
    // total.
    for (const CheckResult& c : program_wide)
        text += format_line(L"  - %ls\n      %ls\n", c.label.c_str(), c.text.c_str());
    text += L"\n";
    // Warns the reader that the milliseconds per file cover opening only, so they must not be held
    // against the start-up target.
    text += L"여는 데 걸린 시간은 **참고값이다.** 창 생성과 그리기가 없어 제품 목표의\n";
    text += L"\"시작 ~ 첫 표시\" 와 다른 것을 재고 있다. 목표 판정은 --timing 과 scripts/bench.sh 로 한다.\n";
    return text;
}

}  // namespace lx::reports
