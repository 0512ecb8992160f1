/*
 * Words the codec report from plain data: the format table matched against the installed decoders,
 * the list of those decoders, the outcome of a trial decode if there was one, and a fixed
 * explanation. The text is assembled as wide strings and turned into UTF-8 once, at the end of
 * codec_report. Matching a format to a decoder compares extensions exactly, which is why
 * split_extensions brings the system's lists into lower case without dots first.
 */
#include "src/reports/codec_report.h"

#include "lx/core/text/load_error.h"
#include "lx/core/text/utf8.h"

#include <algorithm>
#include <cstdio>

namespace lx::reports {
namespace {

using lx::core::FormatFamily;

// The cast gives the same negative 32-bit value that ProbeResult::result holds for this HRESULT;
// compared as unsigned constants the signs would differ.
constexpr std::int32_t component_not_found = static_cast<std::int32_t>(0x88982F50u);

std::wstring joined(const std::vector<std::wstring>& items) {
    std::wstring text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += L", ";
        text += items[i];
    }
    return text;
}

// The table's extension array ends with a null pointer, and the array itself may be null, which
// gives an empty list.
std::vector<std::wstring> extensions_of(const lx::core::FormatInfo& format) {
    std::vector<std::wstring> list;
    if (format.extensions != nullptr)
        for (const wchar_t* const* e = format.extensions; *e != nullptr; ++e) list.emplace_back(*e);
    return list;
}

// Extensions form the outer loop, so a decoder for the format's first extension wins over an
// earlier decoder that only claims a later one. Without a match the answer is the word for "none".
std::wstring claiming_decoder(const std::vector<std::wstring>& extensions, const std::vector<DecoderEntry>& decoders) {
    for (const std::wstring& extension : extensions) {
        for (const DecoderEntry& decoder : decoders) {
            if (std::find(decoder.extensions.begin(), decoder.extensions.end(), extension) != decoder.extensions.end())
                return decoder.name;
        }
    }
    return L"없음";
}

// A 64-bit value needs at most 19 digits, a sign and the terminator, 21 characters, so 32 are
// enough.
std::wstring decimal(long long value) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld", value);
    return lx::core::from_utf8(text);
}

// The format by the file's first bytes when they name one, with the name's disagreement.
std::wstring format_judged(const ProbeResult& probe) {
    const FormatFamily named = lx::core::format_family_of(probe.path);
    if (!lx::core::content_disagrees(probe.path, probe.content)) {
        const FormatFamily family = lx::core::reported_family(probe.path, probe.content);
        return family == FormatFamily::none ? L"알 수 없음" : lx::core::format_info(family).display_name;
    }
    const std::wstring extension = lx::core::extension_of(probe.path);
    // The dereference relies on content_disagrees being true only when first bytes were read; an
    // empty content must take the branch above. From here the bytes contradict the name: either
    // they match no known format, or they name another one, which is then reported with the
    // extension beside it.
    if (*probe.content == FormatFamily::none)
        return L"알 수 없음 (확장자는 ." + extension + L" 인데 처음 바이트가 " +
               lx::core::format_info(named).display_name + L" 의 것이 아니다)";
    return std::wstring(lx::core::format_info(*probe.content).display_name) + L" (처음 바이트로 본 것. 확장자 ." +
           extension + L" 와 다르다)";
}

std::wstring probe_section(const ProbeResult& probe) {
    // This family comes from the name alone, so the line telling preview from system codec appears
    // only for files named as camera RAW.
    const FormatFamily family = lx::core::format_family_of(probe.path);
    std::wstring text = L"실제로 열어 본 결과\n  ";
    text += probe.path;
    text += L"\n    형식 판단: " + format_judged(probe) + L"\n";
    if (probe.opened) {
        text += L"    결과: 열렸다 (" + decimal(probe.size.width) + L"×" + decimal(probe.size.height) + L")\n";
        if (family == FormatFamily::camera_raw)
            text += probe.raw_preview ? L"    경로: 임베디드 프리뷰 (코덱 없이 열렸다)\n" : L"    경로: 시스템 코덱이 센서 값을 풀었다\n";
    } else {
        // The code is printed for every failure; the lines below add a reason just for the three
        // codes they know.
        text += L"    결과: 열지 못했다 (" + lx::core::hresult_hex(probe.result) + L")\n";
        if (probe.result == component_not_found) text += L"    이유: 이 형식을 읽을 코덱이 없다\n";
        if (probe.result == lx::core::empty_file_code) text += L"    이유: 빈 파일이다 (0 바이트)\n";
        if (probe.result == lx::core::too_large_code) text += L"    이유: " + lx::core::too_large_reason(probe.stated) + L"\n";
    }
    return text;
}

constexpr const wchar_t* closing_text =
    L"읽는 방법\n\n"
    L"  \"등록된 디코더\" 가 있다는 것은 그 확장자를 처리한다고 등록된 코덱이\n"
    L"  있다는 뜻까지다. **실제로 열리는지는 파일을 열어 봐야 안다.** HEIC 가\n"
    L"  그런 경우다. 컨테이너를 읽는 확장과 그 안의 그림을 푸는 코덱이 따로라,\n"
    L"  등록은 되어 있는데 열리지 않을 수 있다.\n\n"
    L"  확실한 답이 필요하면 파일 경로를 함께 준다.\n"
    L"    vesk.exe --codec-info <파일 경로>\n\n"
    L"  **카메라 RAW 은 읽는 법이 다르다.** 프리뷰는 프로그램이 직접 꺼내므로 등록된\n"
    L"  디코더가 없어도 열린다. 등록된 디코더가 하는 일은 센서 값에서 새로 현상하는\n"
    L"  것이고, 그것이 없으면 카메라가 만든 프리뷰를 보게 된다. RAW 파일 경로를 주면\n"
    L"  어느 경로로 열렸는지 함께 나온다. (docs/adr/ADR-0008)\n";

}  // namespace

// Cuts at each comma or semicolon, trims the piece and normalises it through extension_of. For
// ".JPG, .Jpeg", 11 characters long, the first piece ends at 4 and the next starts at 5; the
// second ends at 11, which sets start to 12 and ends the loop.
std::vector<std::wstring> split_extensions(std::wstring_view list) {
    std::vector<std::wstring> extensions;
    std::size_t start = 0;
    // A start equal to the size is allowed and yields an empty piece, which is skipped; this is
    // the case for an empty list or a trailing separator.
    while (start <= list.size()) {
        // Windows separates the list with ",", Wine with ";".
        const std::size_t end = std::min(list.find_first_of(L",;", start), list.size());
        std::wstring_view piece = list.substr(start, end - start);
        const auto blank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
        while (!piece.empty() && (blank(piece.front()) || piece.front() == L'.')) piece.remove_prefix(1);
        while (!piece.empty() && blank(piece.back())) piece.remove_suffix(1);
        // The "x." in front makes the bare piece look like a file name, the form extension_of
        // works on, so "JPG" goes in as "x.JPG".
        if (!piece.empty()) extensions.push_back(lx::core::extension_of(L"x." + std::wstring(piece)));
        start = end + 1;
    }
    return extensions;
}

std::wstring format_row(const lx::core::FormatInfo& format, const std::vector<DecoderEntry>& decoders) {
    const std::vector<std::wstring> extensions = extensions_of(format);
    std::wstring text = L"  ";
    text += format.display_name;
    text += L" (" + joined(extensions) + L")\n";
    text += L"    목록에 담는가: ";
    text += format.listed ? L"예" : L"아니오 (이후 단계)";
    text += L"\n    코덱 출처: ";
    if (format.needs_store_extension == 0) {
        text += L"Windows 기본";
    } else {
        text += L"Store 확장 \"";
        // Appending a null pointer to a wstring is undefined, so a missing name leaves the quotes
        // empty.
        if (format.store_extension_name != nullptr) text += format.store_extension_name;
        text += L"\"";
    }
    text += L"\n    등록된 디코더: " + claiming_decoder(extensions, decoders) + L"\n";
    return text;
}

std::string codec_report(const std::vector<DecoderEntry>& decoders, const ProbeResult& probe) {
    std::wstring text = L"코덱 조사\n\n";
    text += L"이 프로그램은 코덱을 자체적으로 갖지 않고 시스템의 것을 쓴다. 그래서 열리는\n"
            L"형식이 PC 마다 다르다. 아래는 이 PC 의 상태다. (docs/adr/ADR-0007)\n\n";
    text += L"지원 형식 표\n\n";
    for (int i = 0; i < lx::core::format_count(); ++i) text += format_row(lx::core::format_info_at(i), decoders) + L"\n";
    text += L"등록된 디코더 " + decimal(static_cast<long long>(decoders.size())) + L"개\n\n";
    for (const DecoderEntry& decoder : decoders) {
        text += L"  " + decoder.name + L"\n";
        if (!decoder.extensions.empty()) text += L"    " + joined(decoder.extensions) + L"\n";
    }
    text += L"\n";
    // The section depends on whether a file was tried, not on whether it opened, so a failed
    // decode is reported too.
    if (probe.probed) text += probe_section(probe) + L"\n";
    text += closing_text;
    return lx::core::to_utf8(text);
}

}  // namespace lx::reports
