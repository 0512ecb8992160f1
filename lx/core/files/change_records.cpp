/*
 * Walks a byte buffer of linked change records and copies out the usable ones. Each pass checks
 * the header, then the name, then the offset to the next record, so nothing is read before its
 * bounds are known. A failed check clears `whole` and returns the records gathered so far.
 */
#include "lx/core/files/change_records.h"

namespace lx::core {
namespace {

constexpr std::size_t header_bytes = 12;  // next offset, action, name length

std::uint32_t read_u32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

bool known_action(std::uint32_t action) { return action >= 1 && action <= 5; }

}  // namespace

ChangeRecords parse_change_records(const std::uint8_t* bytes, std::size_t size) {
    ChangeRecords out;
    if (bytes == nullptr) size = 0;
    std::size_t at = 0;
    while (true) {
        // `at` stays below `size` after each step, so this subtraction cannot wrap.
        if (size - at < header_bytes) {
            out.whole = size == 0;  // an empty buffer holds no records; a short one is cut
            return out;
        }
        const std::uint32_t next = read_u32(bytes + at);
        const std::uint32_t action = read_u32(bytes + at + 4);
        const std::uint32_t name_bytes = read_u32(bytes + at + 8);
        // Comparing against the bytes left, rather than adding the length to `at`, keeps a huge
        // length from overflowing the test.
        if (name_bytes % 2 != 0 || name_bytes > size - at - header_bytes) {
            out.whole = false;
            return out;
        }
        if (known_action(action) && name_bytes != 0) {
            ChangeRecord record;
            record.action = static_cast<ChangeAction>(action);
            record.name.reserve(name_bytes / 2);
            const std::uint8_t* name = bytes + at + header_bytes;
            for (std::uint32_t i = 0; i < name_bytes; i += 2) {
                record.name.push_back(static_cast<wchar_t>(name[i] | (name[i + 1] << 8)));
            }
            out.records.push_back(std::move(record));
        }
        if (next == 0) return out;
        // The next record starts on a code unit, after this one's name, and inside the buffer.
        if (next % 2 != 0 || next < header_bytes + name_bytes || next >= size - at) {
            out.whole = false;
            return out;
        }
        // `next` is at least 12 here, so the walk moves forward and must end.
        at += next;
    }
}

}  // namespace lx::core
