/*
 * Turns a failed load into the words the user reads. load_error_kind sorts the code,
 * load_error_text picks the message for the kind and adds what the file's first bytes say against
 * its name, and error_text puts the path and the code below. load_error_lines cuts that same text
 * into lines, so the two forms cannot differ. For a missing codec the message is built from the
 * format table, by the content if it was read and otherwise by the extension.
 */
#include "lx/core/text/load_error.h"

namespace lx::core {
namespace {

constexpr std::uint32_t component_not_found = 0x88982F50u;
constexpr std::uint32_t unknown_image_format = 0x88982F07u;
constexpr std::uint32_t bad_header = 0x88982F61u;
constexpr std::uint32_t bad_image = 0x88982F60u;
constexpr std::uint32_t access_denied = 0x80070005u;

// "(40000×40000)", or nothing when the size is unknown.
std::wstring stated_in_brackets(StatedSize stated) {
    std::wstring text;
    // One zero side is enough to count as unknown, so a half-read size is never shown.
    if (stated.width == 0 || stated.height == 0) return text;
    text += L"(";
    text += std::to_wstring(stated.width);
    text += L"×";
    text += std::to_wstring(stated.height);
    text += L")";
    return text;
}

std::wstring too_large_text(StatedSize stated) {
    std::wstring text = L"그림이 너무 커서";
    text += stated_in_brackets(stated);
    text += L" 열 수 없습니다.";
    return text;
}

}  // namespace

LoadErrorKind load_error_kind(bool file_exists, std::int32_t code) {
    // The order matters: a missing file is reported as such whatever the code says, even
    // 0x80070005, which would otherwise read as access denied.
    if (!file_exists) return LoadErrorKind::missing_file;
    if (code == empty_file_code) return LoadErrorKind::empty_file;
    if (code == too_large_code) return LoadErrorKind::too_large;
    switch (static_cast<std::uint32_t>(code)) {
        case component_not_found: return LoadErrorKind::no_codec;
        case unknown_image_format: return LoadErrorKind::unknown_format;
        case bad_header:
        case bad_image: return LoadErrorKind::damaged;
        case access_denied: return LoadErrorKind::access_denied;
        default: return LoadErrorKind::failed;
    }
}

namespace {

// `guess_other_format`: the bytes were not read, so the file may hold another format than its name.
std::wstring hint_for(const FormatInfo& format, bool guess_other_format) {
    // Three cases: a family not in the table gets a general sentence, a format that needs no Store
    // extension is called built in, and the others name the extension to install. The remark about
    // a wrong extension is made only in the second case, and only when the bytes were not read.
    if (format.family == FormatFamily::none) return L"이 형식을 읽을 수 있는 코덱이 시스템에 없습니다.";
    std::wstring text = format.display_name;
    if (format.needs_store_extension == 0) {
        text += L" 은 Windows 가 기본으로 읽는 형식인데, 코덱을 찾지 못했습니다.";
        if (guess_other_format) text += L"\n파일이 확장자와 다른 형식일 수 있습니다.";
        return text;
    }
    text += L" 을 읽을 코덱이 시스템에 없습니다.\nMicrosoft Store 의 \"";
    if (format.store_extension_name != nullptr) text += format.store_extension_name;
    text += L"\" 을 설치하면 열 수 있습니다.";
    if (!format.listed) text += L"\n프로그램 자체의 지원은 이후 단계에서 넣습니다.";
    return text;
}

void add_line(std::wstring& text, const std::wstring& line) {
    // The line break goes before the line, so an empty line adds nothing and the text never ends
    // in a stray break.
    if (!line.empty()) text += L"\n" + line;
}

}  // namespace

std::wstring codec_hint_for(const FormatInfo& format) { return hint_for(format, true); }

std::wstring codec_hint(std::wstring_view path, FileContent content) {
    // Without the first bytes the extension is all there is to go by, so the hint says the format
    // may be another one.
    if (!content) return hint_for(format_info(format_family_of(path)), true);
    // When the bytes match no known format but the extension does, no codec is suggested, since
    // installing one for the extension would not open this content.
    std::wstring text = *content == FormatFamily::none && format_family_of(path) != FormatFamily::none
                            ? L"이 파일의 내용은 아는 그림 형식이 아닙니다."
                            : hint_for(format_info(reported_family(path, content)), false);
    add_line(text, content_note(path, content));
    return text;
}

std::wstring content_note(std::wstring_view path, FileContent content) {
    // This check must come first: content is dereferenced below, which needs it to hold a value.
    if (!content_disagrees(path, content)) return {};
    std::wstring text = L"확장자는 ." + extension_of(path) + L" 이지만 ";
    if (*content == FormatFamily::none) {
        text += L"처음 바이트가 ";
        text += format_info(format_family_of(path)).display_name;
        text += L" 의 것이 아닙니다.";
    } else {
        text += L"내용은 ";
        text += format_info(*content).display_name;
        text += L" 입니다.";
    }
    return text;
}

std::wstring too_large_reason(StatedSize stated) {
    std::wstring text = L"그림이 너무 커서";
    text += stated_in_brackets(stated);
    text += L" 코덱에 넘기지 않았다. 다 풀면 비트맵 하나의 한도(4 GB)나 남은 메모리를 넘는다";
    return text;
}

std::wstring hresult_hex(std::int32_t code) {
    static constexpr wchar_t digits[] = L"0123456789ABCDEF";
    const auto value = static_cast<std::uint32_t>(code);
    std::wstring text = L"0x";
    // Takes four bits at a time from the top, so leading zeros are kept and there are eight digits
    // each time. The value is unsigned so that the shift brings in zeros, not the sign.
    for (int shift = 28; shift >= 0; shift -= 4) text += digits[(value >> shift) & 0xFu];
    return text;
}

std::wstring error_text(std::wstring_view reason, std::wstring_view full_path, std::int32_t code) {
    std::wstring text(reason);
    text += L"\n\n";
    text += full_path;
    text += L"\n\n오류 코드: ";
    text += hresult_hex(code);
    return text;
}

std::wstring load_error_text(LoadErrorKind kind, std::wstring_view full_path, std::int32_t code, FileContent content,
                             StatedSize stated) {
    std::wstring text;
    switch (kind) {
        case LoadErrorKind::missing_file: text = L"파일을 찾을 수 없습니다."; break;
        case LoadErrorKind::empty_file: text = L"파일이 비어 있습니다 (0 바이트)."; break;
        case LoadErrorKind::no_codec: text = codec_hint(full_path, content); break;
        case LoadErrorKind::unknown_format: text = L"이미지 형식을 알아볼 수 없습니다."; break;
        case LoadErrorKind::damaged: text = L"파일이 손상되었거나 형식이 맞지 않습니다."; break;
        case LoadErrorKind::access_denied: text = L"파일을 읽을 권한이 없습니다."; break;
        case LoadErrorKind::failed: text = L"디코딩에 실패했습니다."; break;
        case LoadErrorKind::too_large: text = too_large_text(stated); break;
    }
    // The codec hint already carries the note.
    if (kind != LoadErrorKind::no_codec) add_line(text, content_note(full_path, content));
    return error_text(text, full_path, code);
}

std::vector<std::wstring> load_error_lines(LoadErrorKind kind, std::wstring_view full_path, std::int32_t code,
                                           FileContent content, StatedSize stated) {
    const std::wstring text = load_error_text(kind, full_path, code, content, stated);
    std::vector<std::wstring> lines;
    std::size_t begin = 0;
    // Each break ends a line and the rest after the last break is a line too: "A\n\nB" gives "A",
    // "" and "B". Text without a break gives one line, so the result is never empty.
    while (true) {
        const std::size_t end = text.find(L'\n', begin);
        lines.emplace_back(text, begin, end == std::wstring::npos ? std::wstring::npos : end - begin);
        if (end == std::wstring::npos) break;
        begin = end + 1;
    }
    return lines;
}

}  // namespace lx::core
