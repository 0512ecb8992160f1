/*
 * Handles the rating in an XMP packet as plain text. Reading and setting both resolve the prefix
 * bound to the xmp namespace first, then look for that prefix's Rating as an attribute or an
 * element. Setting splices new text over the old value or, when none is found, inserts an
 * attribute into an rdf:Description; either result is read again before it is handed back.
 * Bindings and spans are offsets into the text they were found in, so they no longer hold once it
 * is edited.
 */
#include "lx/core/metadata/xmp_rating.h"

#include <cstdint>

namespace lx::core {
namespace {

bool name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

bool space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The prefix bound to the xmp namespace by an xmlns:PREFIX="…" declaration, and where that
// declaration stands; none when the packet declares none.
struct Binding {
    std::string prefix;
    std::size_t at = std::string_view::npos;
};

// Finds the quoted namespace and walks backwards from it to the name, so spaces around the "=" are
// accepted. Double-quoted declarations are tried before single-quoted ones, wherever each stands.
// A packet with xmlns:xap="…" yields the prefix xap, and the rating is then sought as xap:Rating.
Binding find_binding(std::string_view text) {
    for (const char quote : {'"', '\''}) {
        const std::string value = std::string(1, quote) + xmp_namespace + quote;
        for (std::size_t p = text.find(value); p != std::string_view::npos; p = text.find(value, p + 1)) {
            std::size_t q = p;  // back over "=" and spaces to the attribute's name
            while (q > 0 && space(text[q - 1])) --q;
            if (q == 0 || text[q - 1] != '=') continue;
            --q;
            while (q > 0 && space(text[q - 1])) --q;
            std::size_t start = q;
            while (start > 0 && name_char(text[start - 1])) --start;
            // The length test comes first because start - 6 would wrap below zero near the start
            // of the text. A default declaration, xmlns="…", names no prefix and is passed over
            // here.
            if (start < 6 || text.substr(start - 6, 6) != "xmlns:") continue;
            if (start == q) continue;
            return {std::string(text.substr(start, q - start)), start - 6};
        }
    }
    return {};
}

// Where the rating's value lies in the text: [begin, end).
struct ValueSpan {
    std::size_t begin = std::string_view::npos;
    std::size_t end = std::string_view::npos;
    bool found() const { return begin != std::string_view::npos; }
};

// Returns the first match that has a value. In ` xmp:Rating="4"` the name starts at 1 and ends
// before 11, the quote is at 12, and the span is [13, 14). A closing tag never matches, since "/"
// stands before its name.
ValueSpan find_rating(std::string_view text, const std::string& prefix) {
    const std::string name = prefix + ":Rating";
    for (std::size_t p = text.find(name); p != std::string_view::npos; p = text.find(name, p + 1)) {
        const std::size_t after = p + name.size();
        // The character after the name must end it, or xmp:RatingPercent would be taken for the
        // rating.
        if (p == 0 || after >= text.size() || name_char(text[after])) continue;
        const char before = text[p - 1];
        if (before == '<') {  // the element form
            std::size_t q = after;
            while (q < text.size() && space(text[q])) ++q;
            if (q >= text.size() || text[q] != '>') continue;
            const std::size_t close = text.find('<', q + 1);
            if (close == std::string_view::npos) return {};
            return {q + 1, close};
        }
        if (!space(before)) continue;  // part of another name, such as MicrosoftPhoto:Rating
        std::size_t q = after;
        while (q < text.size() && space(text[q])) ++q;
        if (q >= text.size() || text[q] != '=') continue;
        ++q;
        while (q < text.size() && space(text[q])) ++q;
        if (q >= text.size() || (text[q] != '"' && text[q] != '\'')) continue;
        const std::size_t close = text.find(text[q], q + 1);
        // A value that never closes ends the search, rather than letting a later match stand in
        // for it.
        if (close == std::string_view::npos) return {};
        return {q + 1, close};
    }
    return {};
}

// Accepts one number with optional spaces, sign and fraction, and nothing after it: "-1" is a
// reject, " +3.0 " is 3, while "4 stars", "12" and an empty value give none.
std::optional<PictureMark> parse_rating(std::string_view value) {
    std::size_t p = 0;
    while (p < value.size() && space(value[p])) ++p;
    bool negative = false;
    if (p < value.size() && (value[p] == '-' || value[p] == '+')) negative = value[p++] == '-';
    std::int64_t number = 0;
    std::size_t digits = 0;
    // Six digits at most keep the number far from overflow. A seventh stays unread, so the check
    // that the whole value was consumed refuses it.
    for (; p < value.size() && value[p] >= '0' && value[p] <= '9' && digits < 6; ++p, ++digits) {
        number = number * 10 + (value[p] - '0');
    }
    if (digits == 0) return std::nullopt;
    if (p < value.size() && value[p] == '.') {  // "4.0": the fraction says nothing more
        for (++p; p < value.size() && value[p] >= '0' && value[p] <= '9'; ++p) {}
    }
    while (p < value.size() && space(value[p])) ++p;
    if (p != value.size()) return std::nullopt;
    return mark_of_rating(negative ? -number : number);
}

std::string rating_text(PictureMark mark) { return std::to_string(mark.value); }

std::optional<PictureMark> read_rating(std::string_view packet);

// A packet the scan would read otherwise than written (a damaged one, where the new text joins
// with what was there) is not written at all.
std::optional<std::string> read_back(std::string out, PictureMark mark) {
    // An unreadable rating compares unequal as well, so a mark outside −1..5 is refused here too.
    if (read_rating(out) != mark) return std::nullopt;
    return out;
}

std::optional<PictureMark> read_rating(std::string_view packet) {
    const Binding binding = find_binding(packet);
    if (binding.prefix.empty()) return std::nullopt;
    const ValueSpan span = find_rating(packet, binding.prefix);
    if (!span.found()) return std::nullopt;
    return parse_rating(packet.substr(span.begin, span.end - span.begin));
}

}  // namespace

std::optional<PictureMark> read_xmp_rating(std::string_view packet) { return read_rating(packet); }

std::optional<std::string> set_xmp_rating(std::string_view packet, PictureMark mark) {
    const Binding binding = find_binding(packet);
    if (!binding.prefix.empty()) {
        // Only the span has to be found, not a valid number in it: a stored "9" is overwritten in
        // place instead of gaining a second rating beside it. The new text may differ in length,
        // as when "4" becomes "-1".
        if (const ValueSpan span = find_rating(packet, binding.prefix); span.found()) {
            std::string out(packet.substr(0, span.begin));
            out += rating_text(mark);
            out += packet.substr(span.end);
            return read_back(std::move(out), mark);
        }
    }
    // No rating yet: an attribute of the description that declares the namespace, else of the first
    // description, with its own declaration.
    constexpr std::string_view description = "<rdf:Description";
    std::size_t at = std::string_view::npos;
    if (!binding.prefix.empty()) {
        at = packet.rfind(description, binding.at);
        // The declaration must lie inside that element's start tag.
        if (at != std::string_view::npos && packet.find('>', at) < binding.at) at = std::string_view::npos;
    }
    // A declaration on an outer element leaves this false, and the first description is then given
    // its own.
    const bool declared = at != std::string_view::npos;
    if (!declared) at = packet.find(description);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t insert = at + description.size();
    // The element's name must end here, so that a longer name beginning with the same letters is
    // not split. The inserted text opens with a space, which keeps it apart from the name even
    // before ">" or "/".
    if (insert >= packet.size() || !(space(packet[insert]) || packet[insert] == '>' || packet[insert] == '/')) {
        return std::nullopt;
    }
    const std::string prefix = declared ? binding.prefix : std::string("xmp");
    std::string attributes;
    if (!declared) {
        // A packet that binds "xmp" to another namespace cannot take the program's declaration.
        if (packet.find("xmlns:xmp=") != std::string_view::npos) return std::nullopt;
        attributes += std::string(" xmlns:xmp=\"") + xmp_namespace + "\"";
    }
    attributes += " " + prefix + ":Rating=\"" + rating_text(mark) + "\"";
    std::string out(packet.substr(0, insert));
    out += attributes;
    out += packet.substr(insert);
    return read_back(std::move(out), mark);
}

// The declaration and the rating share one start tag, so a later set_xmp_rating finds the value
// and replaces it in place. The three bytes in `begin` are the UTF-8 byte order mark.
std::string new_xmp_packet(PictureMark mark) {
    std::string out = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                      " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                      "  <rdf:Description rdf:about=\"\"\n"
                      "    xmlns:xmp=\"";
    out += xmp_namespace;
    out += "\"\n    xmp:Rating=\"" + rating_text(mark) + "\"/>\n";
    out += " </rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
    return out;
}

}  // namespace lx::core
