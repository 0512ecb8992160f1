#pragma once
// The orders the folder's pictures can be gone through in: by name (the natural order), by the
// date the picture was taken (the EXIF capture time; pictures without one come after those with
// one, by their modified time), by modified time, by size, or by type (the extension, then the
// name). Each can be reversed, which is the exact reverse of the forward list, so a reversed
// order walks the same pictures backwards. Every order ends its ties with the natural order of the
// names, which is total, so two listed files never compare equal.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lx/core/files/folder_news.h"

namespace lx::core {

enum class SortKey : std::int32_t { name = 0, taken = 1, modified = 2, size = 3, type = 4 };
inline constexpr std::int32_t sort_key_count = 5;

struct SortOrder {
    SortKey key = SortKey::name;
    bool reversed = false;

    friend bool operator==(const SortOrder&, const SortOrder&) = default;
};

// True when `a` goes before `b` in `order`.
bool sorts_before(const ListedFile& a, const ListedFile& b, SortOrder order);

// True when the order reads the files' capture times.
inline bool needs_capture_times(SortOrder order) { return order.key == SortKey::taken; }
// True when only the name decides (a name alone finds its place by a binary search).
inline bool by_name_only(SortOrder order) { return order.key == SortKey::name; }

// The order S takes after `key`: name, date taken, date modified, size, type, then name again.
SortKey next_sort_key(SortKey key);

// The order's name as the title and the menu say it ("찍은 날짜").
std::wstring_view sort_key_label(SortKey key);
// "정렬: 찍은 날짜", with " (거꾸로)" when reversed.
std::wstring sort_order_text(SortOrder order);

// The settings file's words for the keys: "name", "taken", "modified", "size", "type".
std::string_view sort_key_word(SortKey key);
std::optional<SortKey> sort_key_from_word(std::string_view word);

// An EXIF date as the capture reader gives it ("2024-05-01 12:34:56", or "2024:05:01 12:34:56")
// as a number whose order is the time's (20240501123456); 0 when it is not such a date.
std::uint64_t capture_time_value(std::string_view date);

}  // namespace lx::core
