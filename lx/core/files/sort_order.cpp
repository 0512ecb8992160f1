/*
 * Compares two listed files by a chosen key and then by name, and turns keys and EXIF dates into
 * the labels, words and numbers that stand for them. A comparison yields a sign, negative when the
 * first file goes first, and `sorts_before` reads that sign one way or the other for the
 * direction. Stepping to the next key and looking a key up by its word both count through the
 * enum's values, so these must run from 0 without a gap.
 */
#include "lx/core/files/sort_order.h"

#include "lx/core/files/natural_order.h"

namespace lx::core {
namespace {

// The extension after the last dot, folded to ASCII lower case; empty without one.
std::wstring_view extension_of(std::wstring_view name) {
    const std::size_t dot = name.rfind(L'.');
    return dot == std::wstring_view::npos ? std::wstring_view{} : name.substr(dot + 1);
}

// Folds unit by unit while comparing; when one text begins the other, the shorter goes first, as
// "jp" before "jpg".
int compare_folded(std::wstring_view a, std::wstring_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const NameUnit x = fold_ascii_case(a[i]);
        const NameUnit y = fold_ascii_case(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

template <typename T>
int compare_values(T a, T b) {
    // Compares instead of subtracting, as the difference of two large or unsigned values could
    // lose its sign in an int.
    return a == b ? 0 : (a < b ? -1 : 1);
}

// The forward comparison: the key first, the natural order of the names last.
int compare_forward(const ListedFile& a, const ListedFile& b, SortKey key) {
    int c = 0;
    switch (key) {
        case SortKey::name: break;
        case SortKey::taken: {
            // Those with a capture time first, by it; the rest by when they were written.
            const bool ha = a.taken != 0;
            const bool hb = b.taken != 0;
            // A capture time and a write time are never weighed against each other: a mixed pair
            // is settled by group alone, which keeps the order consistent across any three files.
            if (ha != hb) return ha ? -1 : 1;
            c = ha ? compare_values(a.taken, b.taken) : compare_values(a.stamp.write_time, b.stamp.write_time);
            break;
        }
        case SortKey::modified: c = compare_values(a.stamp.write_time, b.stamp.write_time); break;
        case SortKey::size: c = compare_values(a.stamp.size, b.stamp.size); break;
        case SortKey::type: c = compare_folded(extension_of(a.name), extension_of(b.name)); break;
    }
    return c != 0 ? c : natural_compare(a.name, b.name);
}

// Appends to `value` instead of starting from zero, so calls in a row build one number: after
// "2024", reading "05" gives 202405. The caller must make sure that `at + count` lies within the
// text.
bool digits(std::string_view text, std::size_t at, std::size_t count, std::uint64_t& value) {
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
    }
    return true;
}

}  // namespace

bool sorts_before(const ListedFile& a, const ListedFile& b, SortOrder order) {
    const int c = compare_forward(a, b, order.key);
    // Testing the opposite sign, not negating the result, keeps a file from going before itself in
    // either direction, as a sort requires.
    return order.reversed ? c > 0 : c < 0;
}

SortKey next_sort_key(SortKey key) {
    // The remainder wraps the last key to the first: type is 4, and 5 % 5 is 0, name.
    return static_cast<SortKey>((static_cast<std::int32_t>(key) + 1) % sort_key_count);
}

std::wstring_view sort_key_label(SortKey key) {
    switch (key) {
        case SortKey::name: return L"이름";
        case SortKey::taken: return L"찍은 날짜";
        case SortKey::modified: return L"수정한 날짜";
        case SortKey::size: return L"크기";
        case SortKey::type: return L"종류";
    }
    return L"이름";
}

std::wstring sort_order_text(SortOrder order) {
    std::wstring text = L"정렬: ";
    text += sort_key_label(order.key);
    if (order.reversed) text += L" (거꾸로)";
    return text;
}

std::string_view sort_key_word(SortKey key) {
    switch (key) {
        case SortKey::name: return "name";
        case SortKey::taken: return "taken";
        case SortKey::modified: return "modified";
        case SortKey::size: return "size";
        case SortKey::type: return "type";
    }
    return "name";
}

std::optional<SortKey> sort_key_from_word(std::string_view word) {
    for (std::int32_t k = 0; k < sort_key_count; ++k) {
        // Searching through `sort_key_word` keeps one table for both directions; the match is
        // exact, case included.
        if (sort_key_word(static_cast<SortKey>(k)) == word) return static_cast<SortKey>(k);
    }
    return std::nullopt;
}

std::uint64_t capture_time_value(std::string_view date) {
    // YYYY?MM?DD HH?MM?SS, the separators as either reader writes them.
    if (date.size() != 19 || date[10] != ' ') return 0;
    std::uint64_t value = 0;
    // Start and length of each field; the characters between the parts of the date and of the time
    // are not looked at, so "-" and ":" both pass.
    const std::size_t fields[6][2] = {{0, 4}, {5, 2}, {8, 2}, {11, 2}, {14, 2}, {17, 2}};
    for (const auto& field : fields) {
        if (!digits(date, field[0], field[1], value)) return 0;
    }
    // The value has 14 digits, so dividing cuts off what follows a field: 20240501123456 /
    // 100000000 is 202405, and % 100 leaves month 5.
    const std::uint64_t month = value / 100000000 % 100;
    const std::uint64_t day = value / 1000000 % 100;
    // "0000:00:00 00:00:00" is how cameras say the date was never set.
    if (value / 10000000000 == 0 || month < 1 || month > 12 || day < 1 || day > 31) return 0;
    return value;
}

}  // namespace lx::core
