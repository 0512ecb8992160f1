/*
 * Tests a byte source that reads a file by absolute offset: how it answers when no file could be
 * opened, which ranges it accepts, and whether it can open a file still being written. Each test
 * writes a temporary file with known bytes and checks read_at against the copy kept in memory.
 */
#include "src/win/decode/file_byte_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/win/temp_files.h"

namespace lx::win {
namespace {

// A file in the temporary folder, removed again when the test ends.
class TempFile {
public:
    TempFile(const wchar_t* name, std::size_t length) {
        path = lx::test::temp_path(name);
        // Bytes step by 31 modulo 256, so a read from a slightly wrong offset shows: index 0 holds
        // 7, index 8 holds 255, index 9 wraps to 30.
        for (std::size_t i = 0; i < length; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 31 + 7));
        ok = lx::test::write_file(path, bytes);
    }
    ~TempFile() { DeleteFileW(path.c_str()); }

    std::wstring path;
    std::vector<std::uint8_t> bytes;
    bool ok = false;
};

TEST(FileByteSource, EmptyPathMissingAndEmptyFilesStayClosed) {
    TempFile empty(L"vesk_빈_파일.bin", 0);
    ASSERT_TRUE(empty.ok);
    for (const std::wstring& path : {std::wstring(), empty.path + L".missing", empty.path}) {
        FileByteSource s(path);
        EXPECT_FALSE(s.is_open());
        EXPECT_EQ(s.size(), 0u);
        std::uint8_t b[1];
        EXPECT_FALSE(s.read_at(0, 1, b));
        EXPECT_FALSE(s.read_at(0, 0, b)) << "a closed source refuses even an empty read";
    }
}

TEST(FileByteSource, ReadsExactRangesByAbsoluteOffset) {
    TempFile file(L"vesk_읽기.bin", 1500);
    ASSERT_TRUE(file.ok);
    FileByteSource s(file.path);
    ASSERT_TRUE(s.is_open());
    ASSERT_EQ(s.size(), 1500u);
    // The range 1496+5 ends one byte past the file. In 1+~0 the 64-bit sum wraps to 0, so a check
    // that adds offset and count would accept it. The low half of 0x100000000 is zero, so an
    // offset cut to 32 bits would read the start instead of failing.
    struct Case { std::uint64_t offset, count; bool ok; } cases[] = {
        {1000, 8, true}, {3, 4, true},  // a later read at a lower offset: positions are per call
        {0, 1500, true}, {1496, 4, true}, {1496, 5, false}, {1500, 1, false}, {1500, 0, true},
        {~0ull, 1, false}, {1, ~0ull, false}, {0x100000000ull, 4, false},
    };
    std::vector<std::uint8_t> out(1500);
    for (const auto& c : cases) {
        ASSERT_EQ(s.read_at(c.offset, c.count, out.data()), c.ok) << c.offset << "+" << c.count;
        if (!c.ok || c.count == 0) continue;
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(c.count),
                               file.bytes.begin() + static_cast<std::ptrdiff_t>(c.offset)))
            << c.offset << "+" << c.count;
    }
    EXPECT_FALSE(s.read_at(0, 1, nullptr));
    EXPECT_FALSE(s.read_at(0, 0, nullptr));
}

TEST(FileByteSource, ReadsAFileAnotherHandleIsWriting) {
    TempFile file(L"vesk_쓰는_중.bin", 64);
    ASSERT_TRUE(file.ok);
    // Sharing is checked both ways: the source opens only if its own share mode admits this
    // handle's write access.
    const HANDLE writer = CreateFileW(file.path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    {
        FileByteSource s(file.path);
        ASSERT_TRUE(s.is_open());
        FileByteSource second(file.path);  // another reader on the same file at the same time
        std::uint8_t a[4] = {}, b[4] = {};
        EXPECT_TRUE(s.read_at(60, 4, a));
        EXPECT_TRUE(second.read_at(0, 4, b));
        EXPECT_EQ(a[3], file.bytes[63]);
        EXPECT_EQ(b[0], file.bytes[0]);
    }
    CloseHandle(writer);
}

}  // namespace
}  // namespace lx::win
