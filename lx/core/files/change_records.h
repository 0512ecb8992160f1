#pragma once
// Reading the records a directory watch fills its buffer with: one after another, each a 32-bit
// offset to the next record (0 for the last), a 32-bit action, a 32-bit name length in bytes and
// the name in UTF-16 little-endian. Windows aligns records to 4 bytes; Wine packs them at 2 (right
// after the name), so only 2 is required, which keeps every name on whole code units. The buffer
// comes from the system, but its walk is checked as if it came from anywhere: every offset, length
// and alignment against the buffer's size; a record that does not fit ends the walk, and what came
// before it is kept.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lx::core {

// The actions as the system numbers them.
enum class ChangeAction : std::uint32_t {
    added = 1,
    removed = 2,
    modified = 3,
    renamed_old = 4,  // the name a file had; the record that follows gives its new name
    renamed_new = 5,
};

struct ChangeRecord {
    ChangeAction action = ChangeAction::added;
    std::wstring name;  // as the record spells it: one UTF-16 unit a character

    friend bool operator==(const ChangeRecord&, const ChangeRecord&) = default;
};

struct ChangeRecords {
    std::vector<ChangeRecord> records;
    bool whole = true;  // false when a malformed record ended the walk early
};

// The records in `bytes`, in order. Records with an action outside the five, or with an empty
// name, are passed over (the walk goes on); a record whose header or name runs past the buffer, an
// odd name length, or an offset that is odd, overlaps its own record or leaves the buffer
// ends the walk.
ChangeRecords parse_change_records(const std::uint8_t* bytes, std::size_t size);

}  // namespace lx::core
