/*
 * Converts between wide text and UTF-8 one code point at a time. to_utf8 first joins surrogate
 * pairs where wchar_t is two bytes wide, while from_utf8 gathers a lead byte and its continuation
 * bytes. Both turn surrogates and values above U+10FFFF into U+FFFD before they call the append
 * helpers. The helpers check nothing themselves, so that replacement has to come first.
 */
#include "lx/core/text/utf8.h"

#include <cstdint>

namespace lx::core {
namespace {

constexpr char32_t replacement = 0xFFFD;

// The ranges pick the shortest form, so the output is never overlong. U+20AC takes the three-byte
// branch and becomes E2 82 AC.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void append_wide(std::wstring& out, char32_t c) {
    if constexpr (sizeof(wchar_t) == 2) {
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600 here; its top ten bits give D83D and its low ten DE00.
            c -= 0x10000;
            out.push_back(static_cast<wchar_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + (c & 0x3FF)));
            return;
        }
    }
    out.push_back(static_cast<wchar_t>(c));
}

bool is_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

}  // namespace

std::string to_utf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = static_cast<char32_t>(text[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            // Drops the sign bits that widening a signed 16-bit wchar_t would add, which would
            // spoil the range tests below.
            c &= 0xFFFF;
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
                const char32_t low = static_cast<char32_t>(text[i + 1]) & 0xFFFF;
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    // The reverse of append_wide: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
                    // U+1F600.
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
            }
        }
        // A surrogate still here had no partner. Values above U+10FFFF can only come from a 32-bit
        // wchar_t.
        if (is_surrogate(c) || c > 0x10FFFF) c = replacement;
        append_utf8(out, c);
    }
    return out;
}

std::wstring from_utf8(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        int extra = 0;
        char32_t c = 0;
        // The smallest code point that needs this many bytes. C0 80 decodes to 0, below its
        // minimum of 0x80, and so is rejected as overlong.
        char32_t minimum = 0;
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, c = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, c = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, c = lead & 0x07, minimum = 0x10000;
        } else {
            // A stray continuation byte or F8 to FF cannot start a sequence, so each one costs one
            // replacement and one byte.
            append_wide(out, replacement);
            ++i;
            continue;
        }
        std::size_t j = 1;
        for (; j <= static_cast<std::size_t>(extra); ++j) {
            if (i + j >= text.size()) break;
            const auto next = static_cast<std::uint8_t>(text[i + j]);
            // The byte that breaks the sequence is not consumed and gets read again as a lead: E2
            // 82 41 gives one U+FFFD, then "A".
            if ((next & 0xC0) != 0x80) break;
            c = (c << 6) | (next & 0x3F);
        }
        if (j <= static_cast<std::size_t>(extra)) {  // truncated sequence: replace what was consumed
            append_wide(out, replacement);
            i += j;
            continue;
        }
        // A complete sequence with a forbidden value becomes a single U+FFFD: ED A0 80 decodes to
        // D800 and is replaced as a whole.
        if (c < minimum || is_surrogate(c) || c > 0x10FFFF) c = replacement;
        append_wide(out, c);
        i += j;
    }
    return out;
}

}  // namespace lx::core
