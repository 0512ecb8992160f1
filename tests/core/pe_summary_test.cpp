/*
 * Checks the reader that lists which DLLs a Windows executable imports, directly and by delay
 * loading. `PeImageWriter` builds a small image in memory, a test changes a field of the writer or
 * damages the finished bytes, and `summarize` runs the reader over them. The expected outcome is
 * all or nothing: a file that does not hold together gives `parsed` false and empty lists, never a
 * partial one.
 */
#include "lx/core/readers/pe_summary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lx::core {
namespace {

using Bytes = std::vector<std::uint8_t>;

// PE fields are little-endian, so the low byte goes first. `at()` throws on an offset outside the
// buffer, so a wrong offset in a test fails instead of corrupting memory.
void put16(Bytes& b, std::uint64_t at, std::uint32_t v) {
    b.at(at) = static_cast<std::uint8_t>(v);
    b.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}
void put32(Bytes& b, std::uint64_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// Writes a minimal PE image: DOS header, file and optional headers, a section table whose first
// section holds the import descriptors, the delay-import descriptors and then the DLL names, and
// whose other sections are empty. The file ends right after the last name's NUL.
struct PeImageWriter {
    // File offsets and RVAs are kept different on purpose: the section is mapped at 0x1000 but
    // usually stored at 0x200, so a reader that mixes them up finds nothing.
    static constexpr std::uint32_t pe_offset = 0x80;
    static constexpr std::uint32_t section_rva = 0x1000;

    bool pe64 = true;
    std::uint16_t subsystem = 2;
    // Only the first section header is filled in; a higher count adds zeroed ones and can move the
    // data further back.
    std::uint16_t section_count = 1;
    // This is just the number written in the header. The entries themselves are laid out for 16
    // whatever it says, so lowering it hides directories without moving anything.
    std::uint32_t directory_count = 16;
    std::vector<std::string> imports;
    std::vector<std::string> delay_imports;
    std::uint32_t delay_directory_size = 0;  // 0: the descriptors and their terminator

    std::uint32_t optional() const { return pe_offset + 24; }
    // The optional header's fixed part is 112 bytes in the 64-bit layout and 96 in the 32-bit one;
    // after it come the directories, 8 bytes each for RVA and size.
    std::uint32_t directory(int index) const { return optional() + (pe64 ? 112 : 96) + 8 * index; }
    // 240 is 112 + 16 * 8 and 224 is 96 + 16 * 8: room for all 16 directories.
    std::uint32_t section_table() const { return optional() + (pe64 ? 240 : 224); }
    // Rounds up to the next multiple of 512. For one 64-bit section, 0x188 + 40 is 0x1B0, which
    // becomes 0x200.
    std::uint32_t data_offset() const { return (section_table() + 40 * section_count + 0x1FF) & ~0x1FFu; }
    // The extra descriptor stays zero and ends the list: four imports take (4 + 1) * 20 = 100
    // bytes.
    std::uint32_t delay_descriptors() const { return static_cast<std::uint32_t>(imports.size() + 1) * 20; }

    Bytes build() const {
        // Names start after both descriptor lists and their terminators. With four imports and two
        // delay imports that is 100 + 3 * 32 = 196.
        const std::uint32_t names = delay_descriptors() + static_cast<std::uint32_t>(delay_imports.size() + 1) * 32;
        Bytes data(names);
        std::uint32_t next_name = names;
        // Appends a name with its NUL and returns the RVA it will have once mapped. Appending may
        // move the buffer, which is harmless because `put32` takes the vector and an index, not a
        // pointer into it.
        auto add_name = [&](const std::string& name) {
            const std::uint32_t rva = section_rva + next_name;
            data.insert(data.end(), name.begin(), name.end());
            data.push_back(0);
            next_name += static_cast<std::uint32_t>(name.size() + 1);
            return rva;
        };
        for (std::size_t i = 0; i < imports.size(); ++i) {
            const std::uint32_t at = static_cast<std::uint32_t>(i) * 20;
            // The thunk fields get a nonzero filler, so a real descriptor never resembles the
            // zeroed terminator.
            put32(data, at, section_rva);
            put32(data, at + 12, add_name(imports[i]));
            put32(data, at + 16, section_rva);
        }
        for (std::size_t i = 0; i < delay_imports.size(); ++i) {
            const std::uint32_t at = delay_descriptors() + static_cast<std::uint32_t>(i) * 32;
            // Attribute 1 says that the descriptor's addresses are RVAs.
            put32(data, at, 1);
            put32(data, at + 4, add_name(delay_imports[i]));
            for (int f = 2; f < 8; ++f) put32(data, at + 4 * f, section_rva);
        }

        Bytes b(data_offset());
        b[0] = 'M';
        b[1] = 'Z';
        put32(b, 60, pe_offset);
        b[pe_offset] = 'P';
        b[pe_offset + 1] = 'E';
        put16(b, pe_offset + 4, pe64 ? 0x8664 : 0x14C);
        put16(b, pe_offset + 6, section_count);
        put16(b, pe_offset + 20, section_table() - optional());
        put16(b, optional(), pe64 ? 0x20B : 0x10B);
        put16(b, optional() + 68, subsystem);
        // The directory count is the 32-bit field just before the first directory in both layouts.
        put32(b, directory(0) - 4, directory_count);
        put32(b, directory(1), section_rva);
        put32(b, directory(1) + 4, delay_descriptors());
        // Without delay imports, directory 13 stays zero, meaning there is none.
        if (!delay_imports.empty()) {
            put32(b, directory(13), section_rva + delay_descriptors());
            put32(b, directory(13) + 4, delay_directory_size != 0
                                            ? delay_directory_size
                                            : static_cast<std::uint32_t>(delay_imports.size() + 1) * 32);
        }
        const std::uint32_t s = section_table();
        std::copy_n(".rdata", 6, b.begin() + s);
        put32(b, s + 8, static_cast<std::uint32_t>(data.size()));
        put32(b, s + 12, section_rva);
        put32(b, s + 16, static_cast<std::uint32_t>(data.size()));
        put32(b, s + 20, data_offset());
        // `b` is exactly `data_offset()` bytes long here, so the data lands where the section
        // header says.
        b.insert(b.end(), data.begin(), data.end());
        return b;
    }
};

// The source is given a pointer into `b`, so `b` must stay alive and unchanged during the read.
PeSummary summarize(const Bytes& b) {
    MemoryByteSource source(b.data(), b.size());
    return read_pe_summary(source);
}

PeImageWriter viewer_like() {
    PeImageWriter w;
    w.imports = {"KERNEL32.dll", "USER32.dll", "msvcrt.dll", "WindowsCodecs.dll"};
    w.delay_imports = {"D2D1.DLL", "dwrite.dll"};
    return w;
}

TEST(PeSummary, ReadsImportsAndDelayImportsInLowerCase) {
    const Bytes b = viewer_like().build();
    const PeSummary s = summarize(b);
    ASSERT_TRUE(s.parsed);
    EXPECT_TRUE(s.is_64bit);
    EXPECT_TRUE(s.gui_subsystem);
    EXPECT_EQ(s.file_size, b.size());
    EXPECT_EQ(s.imports, (std::vector<std::string>{"kernel32.dll", "user32.dll", "msvcrt.dll", "windowscodecs.dll"}));
    EXPECT_EQ(s.delay_imports, (std::vector<std::string>{"d2d1.dll", "dwrite.dll"}));
}

TEST(PeSummary, ReadsThe32BitLayoutAndConsoleSubsystem) {
    PeImageWriter w = viewer_like();
    w.pe64 = false;
    w.subsystem = 3;
    const PeSummary s = summarize(w.build());
    ASSERT_TRUE(s.parsed);
    EXPECT_FALSE(s.is_64bit);
    EXPECT_FALSE(s.gui_subsystem);
    EXPECT_EQ(s.imports.size(), 4u);
    EXPECT_EQ(s.delay_imports, (std::vector<std::string>{"d2d1.dll", "dwrite.dll"}));
}

// The last byte of the full image is the NUL of the last delay-import name, so even the cut that
// loses one byte removes something the reader needs. The file size is still reported for each cut.
TEST(PeSummary, EveryTruncationIsUnparsed) {
    const Bytes full = viewer_like().build();
    for (std::size_t n = 0; n < full.size(); ++n) {
        const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        const PeSummary s = summarize(cut);
        ASSERT_FALSE(s.parsed) << n;
        EXPECT_TRUE(s.imports.empty() && s.delay_imports.empty()) << "no partial list, at " << n;
        EXPECT_EQ(s.file_size, n);
    }
}

// A directory exists only if the count exceeds its index: imports are number 1 and need a count of
// 2, delay imports are number 13 and need 14.
TEST(PeSummary, DirectoryCountDecidesWhatIsRead) {
    struct Case { std::uint32_t directories; std::size_t imports, delay_imports; } cases[] = {
        {0, 0, 0}, {1, 0, 0}, {2, 4, 0}, {13, 4, 0}, {14, 4, 2}, {16, 4, 2},
    };
    for (const auto& c : cases) {
        PeImageWriter w = viewer_like();
        w.directory_count = c.directories;
        const PeSummary s = summarize(w.build());
        ASSERT_TRUE(s.parsed) << c.directories;
        EXPECT_EQ(s.imports.size(), c.imports) << c.directories;
        EXPECT_EQ(s.delay_imports.size(), c.delay_imports) << c.directories;
    }
}

// A size from 32 to 8191 allows size / 32 descriptors: 95 gives 2, while 8191 allows 255 and the
// terminator stops at 3. Sizes outside that range set no bound, so again the terminator ends the
// list.
TEST(PeSummary, DelayDirectorySizeBoundsTheDescriptorsRead) {
    struct Case { std::uint32_t size; std::size_t read; } cases[] = {
        {32, 1}, {64, 2}, {95, 2}, {96, 3}, {8191, 3}, {31, 3}, {8192, 3}, {0xFFFFFFFF, 3},
    };
    for (const auto& c : cases) {
        PeImageWriter w;
        w.delay_imports = {"a.dll", "b.dll", "c.dll"};
        w.delay_directory_size = c.size;
        const PeSummary s = summarize(w.build());
        ASSERT_TRUE(s.parsed) << c.size;
        EXPECT_EQ(s.delay_imports.size(), c.read) << c.size;
    }
}

TEST(PeSummary, NoImportsAtAll) {
    PeImageWriter w;
    Bytes b = w.build();
    EXPECT_TRUE(summarize(b).parsed) << "an empty descriptor list";
    // With the RVA at 0 there is no list to look up, which differs from the list above that holds
    // just its terminator.
    put32(b, w.directory(1), 0);
    const PeSummary s = summarize(b);
    EXPECT_TRUE(s.parsed) << "an import RVA of 0";
    EXPECT_TRUE(s.imports.empty());
}

TEST(PeSummary, SectionCountBounds) {
    struct Case { std::uint16_t count; bool parsed; } cases[] = {{0, false}, {1, true}, {96, true}, {97, false}};
    for (const auto& c : cases) {
        PeImageWriter w = viewer_like();
        w.section_count = c.count;
        EXPECT_EQ(summarize(w.build()).parsed, c.parsed) << c.count;
    }
}

// The terminator has to be among the first 256 descriptors. 255 imports leave it the last place;
// with 256 the whole file is refused rather than the list cut short.
TEST(PeSummary, ImportDescriptorLimit) {
    for (int n : {255, 256}) {
        PeImageWriter w;
        for (int i = 0; i < n; ++i) w.imports.push_back("lib" + std::to_string(i) + ".dll");
        const PeSummary s = summarize(w.build());
        EXPECT_EQ(s.parsed, n == 255) << n;
        EXPECT_EQ(s.imports.size(), n == 255 ? 255u : 0u);
    }
}

// Space and '~' are the first and last characters allowed. The good name in front shows that one
// bad name discards the names read before it.
TEST(PeSummary, NamesMustBeShortPrintableAscii) {
    struct Case { std::string name; bool parsed; } cases[] = {
        {std::string(255, 'a'), true},
        {std::string(256, 'a'), false},
        {"", false},
        {" ~.dll", true},
        {"tab\t.dll", false},
        {"del\x7f.dll", false},
        {"\xed\x95\x9c.dll", false},
    };
    for (const auto& c : cases) {
        for (bool delayed : {false, true}) {
            PeImageWriter w;
            (delayed ? w.delay_imports : w.imports) = {"kernel32.dll", c.name};
            const PeSummary s = summarize(w.build());
            EXPECT_EQ(s.parsed, c.parsed) << c.name.size() << " " << delayed;
        }
    }
}

// Each case damages a valid image in one place.
TEST(PeSummary, InconsistentHeadersAreUnparsed) {
    // The lambdas below capture these locals by reference, so they must outlive the loop that runs
    // the cases.
    const PeImageWriter w = viewer_like();
    const std::uint32_t s = w.section_table();
    const std::uint32_t rva = PeImageWriter::section_rva;
    struct Case { const char* what; std::function<void(Bytes&)> damage; } cases[] = {
        {"MZ", [](Bytes& b) { b[1] = 'X'; }},
        {"PE signature", [](Bytes& b) { b[PeImageWriter::pe_offset + 3] = 1; }},
        {"PE offset past the end", [](Bytes& b) { put32(b, 60, 0xFFFFFFF0); }},
        {"PE offset inside the DOS header", [](Bytes& b) { put32(b, 60, 2); }},
        {"optional magic", [&](Bytes& b) { put16(b, w.optional(), 0x107); }},
        {"import RVA before every section", [&](Bytes& b) { put32(b, w.directory(1), 0x800); }},
        {"import RVA after every section", [&](Bytes& b) { put32(b, w.directory(1), rva + 0x10000); }},
        {"delay RVA outside", [&](Bytes& b) { put32(b, w.directory(13), 0x7FFFFFFF); }},
        {"name RVA outside", [&](Bytes& b) { put32(b, w.data_offset() + 12, 0x20); }},
        {"name RVA of 0", [&](Bytes& b) { put32(b, w.data_offset() + 12, 0); }},
        // The section claims more virtual bytes than it has in the file: names mapped there are absent.
        {"RVA past the raw data", [&](Bytes& b) {
             // Eight raw bytes do not even cover the first 20-byte import descriptor.
             put32(b, s + 8, 0x8000);
             put32(b, s + 16, 8);
         }},
        {"zero-span section", [&](Bytes& b) {
             put32(b, s + 8, 0);
             put32(b, s + 16, 0);
         }},
        // A section at RVA 0 whose file offset 0xFFFFF200 + RVA wraps, in 32 bits, exactly onto the
        // real data at 0x200 + (RVA - 0x1000): only 64-bit offsets see that the data is absent.
        {"raw pointer that wraps in 32 bits", [&](Bytes& b) {
             put32(b, s + 8, 0x2000);
             put32(b, s + 12, 0);
             put32(b, s + 16, 0x2000);
             put32(b, s + 20, 0xFFFFF200);
         }},
    };
    const Bytes good = w.build();
    // The undamaged image must parse, or the failures below would prove nothing.
    ASSERT_TRUE(summarize(good).parsed);
    // The wrapping case is worked out for data at 0x200; a layout change that moves it needs a new
    // raw pointer there.
    ASSERT_EQ(w.data_offset(), 0x200u);
    for (const auto& c : cases) {
        Bytes b = good;
        c.damage(b);
        const PeSummary r = summarize(b);
        EXPECT_FALSE(r.parsed) << c.what;
        EXPECT_TRUE(r.imports.empty() && r.delay_imports.empty()) << c.what;
    }
}

// A section whose virtual range would wrap past 4 GiB must not capture low RVAs.
TEST(PeSummary, SectionAtTheTopOfTheAddressSpaceDoesNotWrap) {
    PeImageWriter w = viewer_like();
    w.section_count = 2;
    Bytes b = w.build();
    const std::uint32_t first = w.section_table(), second = first + 40;
    // The good header must be copied to the second place before the first is overwritten.
    std::copy_n(b.begin() + first, 40, b.begin() + second);
    put32(b, first + 8, 0x10000);
    // In 32 bits 0x1000 - 0xFFFFF000 is 0x2000, less than the span of 0x10000, so wrapping
    // arithmetic would place the import RVA in this section instead of the second.
    put32(b, first + 12, 0xFFFFF000);
    put32(b, first + 16, 0x10000);
    put32(b, first + 20, 0);  // would map onto the DOS header
    const PeSummary s = summarize(b);
    ASSERT_TRUE(s.parsed);
    EXPECT_EQ(s.imports.front(), "kernel32.dll");
}

// Names are expected in lower case, as the summary lists them, with their extension. The API set
// families match by prefix, and "api-ms-win" without the rest is not enough.
TEST(PeSummary, SystemDlls) {
    struct Case { const char* name; bool system; } cases[] = {
        {"kernel32.dll", true}, {"windowscodecs.dll", true}, {"winspool.drv", true}, {"combase.dll", true},
        {"api-ms-win-core-synch-l1-2-0.dll", true}, {"ext-ms-win-ntuser-window-l1-1-0.dll", true},
        {"KERNEL32.dll", false}, {"kernel32", false}, {"api-ms-win", false}, {"vcruntime140.dll", false},
        {"libstdc++-6.dll", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_system_dll(c.name), c.system) << c.name;
}

}  // namespace
}  // namespace lx::core
