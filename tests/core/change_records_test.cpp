/*
 * Builds change buffers byte by byte, in the layout Windows uses for directory notifications, and
 * checks what parse_change_records reads from them. A record has the offset to the next one at 0,
 * the action at 4, the name's length in bytes at 8 and the UTF-16 name from 12. The helpers make
 * single records and link them into a chain, and the tests then damage chosen fields. The result
 * carries the records read so far and a flag telling whether the walk reached its proper end.
 */
#include "lx/core/files/change_records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lx::core {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first whatever the machine, so 26 becomes 1A 00 00 00. The caller makes sure
// that four bytes exist at that place.
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// One record as the system lays it out, padded to 4 bytes; `next` is patched by `chain`.
Bytes record(std::uint32_t action, const std::u16string& name) {
    // The vector starts as zeros, so the offset to the next record is 0, which marks the last one.
    // For "a.jpg" this is 12 + 10 = 22 bytes, padded to 24 below.
    Bytes b(12 + name.size() * 2);
    put32(b, 4, action);
    // The length is in bytes, not characters, and leaves out the padding: 10 for "a.jpg".
    put32(b, 8, static_cast<std::uint32_t>(name.size() * 2));
    for (std::size_t i = 0; i < name.size(); ++i) {
        b[12 + 2 * i] = static_cast<std::uint8_t>(name[i]);
        b[13 + 2 * i] = static_cast<std::uint8_t>(name[i] >> 8);
    }
    while (b.size() % 4 != 0) b.push_back(0);
    return b;
}

Bytes chain(const std::vector<Bytes>& records) {
    Bytes out;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::size_t at = out.size();
        out.insert(out.end(), records[i].begin(), records[i].end());
        // The step to the next record is the padded size. The last record keeps its 0 and so ends
        // the chain.
        if (i + 1 < records.size()) put32(out, at, static_cast<std::uint32_t>(records[i].size()));
    }
    return out;
}

ChangeRecords parse(const Bytes& b) { return parse_change_records(b.data(), b.size()); }

TEST(ChangeRecords, ReadsAChainOfRecords) {
    const Bytes b = chain({record(1, u"a.jpg"), record(4, u"old.png"), record(5, u"사진 1.png"), record(3, u"x")});
    const ChangeRecords r = parse(b);
    EXPECT_TRUE(r.whole);
    const std::vector<ChangeRecord> want{{ChangeAction::added, L"a.jpg"},
                                         {ChangeAction::renamed_old, L"old.png"},
                                         {ChangeAction::renamed_new, L"사진 1.png"},
                                         {ChangeAction::modified, L"x"}};
    EXPECT_EQ(r.records, want);
}

// As Wine writes them: each record right after the previous name, on 2 bytes.
TEST(ChangeRecords, ReadsRecordsPackedAtTwoBytes) {
    // 12 + 7 * 2 = 26 bytes for the first record and 12 + 11 * 2 = 34 for the second. The second
    // starts at 26, which is not a multiple of 4, so the parser cannot insist on four-byte
    // alignment.
    Bytes b(26 + 34);
    put32(b, 0, 26);
    put32(b, 4, 4);
    put32(b, 8, 14);
    const std::u16string a = u"new.png", n = u"renamed.png";
    for (std::size_t i = 0; i < a.size(); ++i) b[12 + 2 * i] = static_cast<std::uint8_t>(a[i]);
    put32(b, 26 + 4, 5);
    put32(b, 26 + 8, 22);
    for (std::size_t i = 0; i < n.size(); ++i) b[26 + 12 + 2 * i] = static_cast<std::uint8_t>(n[i]);
    const ChangeRecords r = parse(b);
    EXPECT_TRUE(r.whole);
    EXPECT_EQ(r.records, (std::vector<ChangeRecord>{{ChangeAction::renamed_old, L"new.png"},
                                                    {ChangeAction::renamed_new, L"renamed.png"}}));
}

TEST(ChangeRecords, UnknownActionsAndEmptyNamesArePassedOver) {
    // Skipping a record is not an error: the walk goes on to the third one and the buffer still
    // counts as whole.
    const ChangeRecords r = parse(chain({record(9, u"odd"), record(2, u""), record(2, u"b.gif")}));
    EXPECT_TRUE(r.whole);
    EXPECT_EQ(r.records, (std::vector<ChangeRecord>{{ChangeAction::removed, L"b.gif"}}));
}

// A record that does not fit ends the walk; what came before it stays.
TEST(ChangeRecords, AMalformedRecordEndsTheWalk) {
    // This record is 24 bytes long, so the second one in the chains below starts at 24, with its
    // length field at 32 and its name from 36 to 46.
    const Bytes good = record(1, u"a.jpg");
    struct Case {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    {
        Bytes b = chain({good, good});
        // Leaves 44 bytes, two short of the name's end. Cutting only the two bytes of padding
        // would leave the name intact.
        b.resize(b.size() - 4);  // the second name runs past the end
        cases.push_back({"name past the end", b});
    }
    {
        Bytes b = chain({good, good});
        b.resize(good.size() + 8);  // the second header is cut
        cases.push_back({"header cut", b});
    }
    {
        Bytes b = chain({good, good});
        put32(b, 0, static_cast<std::uint32_t>(good.size() + 1));  // between code units
        cases.push_back({"odd offset", b});
    }
    {
        Bytes b = chain({good, good});
        put32(b, 0, 8);  // inside its own record
        cases.push_back({"overlapping offset", b});
    }
    {
        Bytes b = chain({good, good});
        // The offset is 48, exactly the size of the buffer, where no header can follow.
        put32(b, 0, static_cast<std::uint32_t>(b.size()));  // leaves the buffer
        cases.push_back({"offset past the end", b});
    }
    {
        Bytes b = chain({good, good});
        // Added to the name's start at 36, this length would wrap round to 20 in 32 bits and seem
        // to fit.
        put32(b, good.size() + 8, 0xFFFFFFF0u);  // a huge name length
        cases.push_back({"huge length", b});
    }
    {
        Bytes b = chain({good, good});
        put32(b, good.size() + 8, 3);  // half a code unit
        cases.push_back({"odd length", b});
    }
    for (const Case& c : cases) {
        const ChangeRecords r = parse(c.bytes);
        EXPECT_FALSE(r.whole) << c.what;
        EXPECT_EQ(r.records, (std::vector<ChangeRecord>{{ChangeAction::added, L"a.jpg"}})) << c.what;
    }
    // An empty buffer is whole, while 11 bytes are one short of a header and are not. A null
    // pointer gives no records even when a size comes with it.
    EXPECT_TRUE(parse({}).whole);
    EXPECT_TRUE(parse_change_records(nullptr, 40).records.empty());
    EXPECT_FALSE(parse(Bytes(11, 0)).whole);
}

}  // namespace
}  // namespace lx::core
