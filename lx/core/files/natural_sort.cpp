#include "lx/core/files/natural_sort.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

#include "lx/core/files/natural_order.h"

namespace lx::core {
namespace {

using Unit = NameUnit;

// Characters become their code unit + 2, so that 0 can end the primary part; a number sits where
// the digit '0' would, between the characters below and above the digits.
constexpr std::uint64_t number_mark = static_cast<std::uint64_t>(L'0') + 2;

// Most bytes one value takes, and the most one character of a name can add to its key (a
// primary value and an unfolded one; a digit adds less).
constexpr std::size_t max_value_bytes = 9;
constexpr std::size_t max_bytes_per_unit = 2 * max_value_bytes;

// All keys in one block. Bytes are written through a raw pointer after one capacity check per
// name; the block keeps eight zero bytes beyond the last key so that a key's last bytes can be
// read as one 64-bit word.
class KeyArena {
public:
    explicit KeyArena(std::size_t expected) { grow(expected + 8); }

    unsigned char* reserve_for(std::size_t most) {
        if (size_ + most + 8 > capacity_) grow(std::max(capacity_ * 2, size_ + most + 8));
        return data_.get() + size_;
    }
    void commit(const unsigned char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }
    void finish() { std::memset(data_.get() + size_, 0, 8); }

    std::size_t size() const { return size_; }
    const unsigned char* data() const { return data_.get(); }

private:
    void grow(std::size_t capacity) {
        std::unique_ptr<unsigned char[]> bigger(new unsigned char[capacity]);
        if (size_ != 0) std::memcpy(bigger.get(), data_.get(), size_);
        data_ = std::move(bigger);
        capacity_ = capacity;
    }

    std::unique_ptr<unsigned char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// Writes a value with a prefix-free code whose byte order is the values' order: below 0xF0 one
// byte; otherwise a lead byte 0xF0 + (n − 1) and the n big-endian bytes of the value.
unsigned char* put_value(unsigned char* out, std::uint64_t v) {
    if (v < 0xF0) {
        *out++ = static_cast<unsigned char>(v);
        return out;
    }
    int n = 1;
    while (n < 8 && (v >> (8 * n)) != 0) ++n;
    *out++ = static_cast<unsigned char>(0xEF + n);
    for (int k = n - 1; k >= 0; --k) *out++ = static_cast<unsigned char>(v >> (8 * k));
    return out;
}

// The key of a name compares, byte by byte, as `natural_compare` compares the names:
//   1. the primary part: per character its ASCII-folded code unit, per run of digits a number
//      (its digit count without leading zeros, then those digits), then a 0 byte;
//   2. the leading-zero count of every number, in order (fewer zeros first);
//   3. every character that is not part of a number, unfolded (letter case decides last).
// The code of `put_value` keeps the parts of two keys aligned for as long as the names agree,
// and no key is a prefix of another.
void append_key(const std::wstring& name, KeyArena& arena) {
    const std::size_t n = name.size();
    unsigned char* out = arena.reserve_for(n * max_bytes_per_unit + 1);
    for (std::size_t i = 0; i < n;) {
        if (!is_ascii_digit(name[i])) {
            out = put_value(out, static_cast<std::uint64_t>(fold_ascii_case(name[i])) + 2);
            ++i;
            continue;
        }
        while (i < n && name[i] == L'0') ++i;
        std::size_t end = i;
        while (end < n && is_ascii_digit(name[end])) ++end;
        out = put_value(out, number_mark);
        out = put_value(out, end - i);
        for (; i < end; ++i) *out++ = static_cast<unsigned char>(name[i]);
    }
    *out++ = 0;
    for (std::size_t i = 0; i < n;) {
        if (!is_ascii_digit(name[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < n && name[i] == L'0') ++i;
        out = put_value(out, i - start);
        while (i < n && is_ascii_digit(name[i])) ++i;
    }
    for (const wchar_t c : name) {
        if (!is_ascii_digit(c)) out = put_value(out, static_cast<Unit>(c));
    }
    arena.commit(out);
}

struct Item {
    std::uint64_t head;   // eight key bytes from the current depth, big-endian, zero-padded
    std::uint32_t index;  // into the names
};

class KeySorter {
public:
    explicit KeySorter(const std::vector<std::wstring>& names) : arena_(expected_size(names)) {
        offsets_.reserve(names.size() + 1);
        // The names' characters lie wherever the allocator put them; asking for the next ones
        // early hides most of the memory latency of reading each name once.
        constexpr std::size_t ahead = 8;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i + ahead < names.size()) __builtin_prefetch(names[i + ahead].data());
            offsets_.push_back(arena_.size());
            append_key(names[i], arena_);
        }
        offsets_.push_back(arena_.size());
        arena_.finish();
    }

    // Sorts by the eight key bytes at `depth`, then each run of equal bytes by the next eight.
    // Since no key is a prefix of another, equal zero-padded slices mean that both keys go on,
    // or that the names are identical.
    void sort(Item* first, Item* last, std::size_t depth) {
        for (;;) {
            for (Item* it = first; it != last; ++it) it->head = head(it->index, depth);
            std::sort(first, last, [](const Item& a, const Item& b) { return a.head < b.head; });
            // Every run but the largest is sorted by recursion; the loop goes on with the largest,
            // which keeps the stack shallow.
            Item* largest = nullptr;
            Item* largest_end = nullptr;
            for (Item* run = first; run != last;) {
                Item* end = run + 1;
                while (end != last && end->head == run->head) ++end;
                if (end - run > 1 && length(run->index) > depth + 8) {
                    if (largest == nullptr) {
                        largest = run;
                        largest_end = end;
                    } else if (end - run > largest_end - largest) {
                        sort(largest, largest_end, depth + 8);
                        largest = run;
                        largest_end = end;
                    } else {
                        sort(run, end, depth + 8);
                    }
                }
                run = end;
            }
            if (largest == nullptr) return;
            first = largest;
            last = largest_end;
            depth += 8;
        }
    }

private:
    static std::size_t expected_size(const std::vector<std::wstring>& names) {
        std::size_t units = 0;
        for (const auto& name : names) units += name.size();
        return units * 2 + names.size();
    }

    std::size_t length(std::uint32_t index) const { return offsets_[index + 1] - offsets_[index]; }

    std::uint64_t head(std::uint32_t index, std::size_t depth) const {
        const std::size_t len = length(index);
        if (depth >= len) return 0;
        std::uint64_t word;
        std::memcpy(&word, arena_.data() + offsets_[index] + depth, 8);
        word = __builtin_bswap64(word);
        const std::size_t take = len - depth;
        return take >= 8 ? word : word & ~(~std::uint64_t{0} >> (8 * take));
    }

    KeyArena arena_;
    std::vector<std::size_t> offsets_;
};

// Moves names[order[k]] to position k, following the cycles of the permutation in place.
void apply_order(std::vector<std::wstring>& names, std::vector<Item>& order) {
    constexpr std::uint64_t done = 1;
    for (auto& item : order) item.head = 0;
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (order[start].head == done) continue;
        std::wstring held = std::move(names[start]);
        std::size_t k = start;
        for (;;) {
            order[k].head = done;
            const std::size_t from = order[k].index;
            if (from == start) break;
            names[k] = std::move(names[from]);
            k = from;
        }
        names[k] = std::move(held);
    }
}

}  // namespace

std::vector<std::uint32_t> natural_order_of(const std::vector<std::wstring>& names) {
    std::vector<Item> items(names.size());
    for (std::size_t i = 0; i < items.size(); ++i) items[i].index = static_cast<std::uint32_t>(i);
    if (items.size() >= 2) KeySorter(names).sort(items.data(), items.data() + items.size(), 0);
    std::vector<std::uint32_t> order(items.size());
    for (std::size_t k = 0; k < items.size(); ++k) order[k] = items[k].index;
    return order;
}

void natural_sort(std::vector<std::wstring>& names) {
    if (names.size() < 2) return;
    if (names.size() > UINT32_MAX) {
        std::sort(names.begin(), names.end(), NaturalLess{});
        return;
    }
    std::vector<Item> items(names.size());
    for (std::size_t i = 0; i < items.size(); ++i) items[i].index = static_cast<std::uint32_t>(i);
    KeySorter(names).sort(items.data(), items.data() + items.size(), 0);
    apply_order(names, items);
}

}  // namespace lx::core
