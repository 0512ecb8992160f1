/*
 * Reads a PE file's headers through a byte source and reports word size, subsystem and the names
 * of imported and delay-loaded DLLs. The header reader goes from the DOS header to the PE
 * signature, then the optional header, and loads the section table before either import list,
 * because both lists are reached by RVAs that need the sections to become file offsets. Each step
 * returns false on a failed read or a value it does not accept, and one such failure discards
 * everything gathered except the file size.
 */
#include "lx/core/readers/pe_summary.h"

#include <algorithm>
#include <utility>

namespace lx::core {

namespace {

constexpr int max_sections = 96;
// Descriptors accepted before the all-zero one; this bounds the loop over a list that has no
// terminator.
constexpr int max_import_descriptors = 255;
constexpr std::uint64_t max_name_length = 255;

struct Section {
    std::uint64_t virtual_address, virtual_size, raw_pointer, raw_size;
};

// All offsets are 64-bit sums of 32-bit fields, so a crafted header cannot wrap one into range.
class PeReader {
public:
    explicit PeReader(ByteSource& source) : source_(source) {}

    // Joins the bytes low first, whatever the host's byte order: 0x0B 0x02 gives 0x20B. `value` is
    // left untouched when the read fails.
    bool u16(std::uint64_t offset, std::uint64_t& value) {
        std::uint8_t b[2];
        if (!source_.read_at(offset, 2, b)) return false;
        value = b[0] | (std::uint64_t{b[1]} << 8);
        return true;
    }
    bool u32(std::uint64_t offset, std::uint64_t& value) {
        std::uint8_t b[4];
        if (!source_.read_at(offset, 4, b)) return false;
        value = b[0] | (std::uint64_t{b[1]} << 8) | (std::uint64_t{b[2]} << 16) | (std::uint64_t{b[3]} << 24);
        return true;
    }

    // `count` must not exceed max_sections, the size of the fixed array; read_headers checks that
    // first. The stored count changes only after every 40-byte header is read, so until then `map`
    // finds no section.
    bool read_sections(std::uint64_t table, int count) {
        for (int i = 0; i < count; ++i) {
            const std::uint64_t at = table + 40ull * static_cast<std::uint64_t>(i);
            Section& s = sections_[i];
            if (!u32(at + 8, s.virtual_size) || !u32(at + 12, s.virtual_address) || !u32(at + 16, s.raw_size) ||
                !u32(at + 20, s.raw_pointer)) {
                return false;
            }
        }
        section_count_ = count;
        return true;
    }

    // The file offset of an RVA: through the first section whose non-zero span contains it, and
    // only when that part of the section is present in the file.
    bool map(std::uint64_t rva, std::uint64_t& offset) const {
        for (int i = 0; i < section_count_; ++i) {
            const Section& s = sections_[i];
            const std::uint64_t span = s.virtual_size != 0 ? s.virtual_size : s.raw_size;
            // The lower bound is tested before the subtraction, which would otherwise wrap. With a
            // virtual address of 0x1000 and a raw pointer of 0x400, RVA 0x1234 lies 0x234 into the
            // section and maps to 0x634.
            if (span == 0 || rva < s.virtual_address || rva - s.virtual_address >= span) continue;
            const std::uint64_t within = rva - s.virtual_address;
            // The section can be larger in memory than in the file; an address in that tail has no
            // bytes to read.
            if (within >= s.raw_size) return false;
            offset = s.raw_pointer + within;
            return true;
        }
        return false;
    }

    // A DLL name at an RVA: 1 to 255 printable ASCII bytes before a NUL, lower-cased.
    bool name(std::uint64_t rva, std::string& out) {
        std::uint64_t offset = 0;
        if (!map(rva, offset)) return false;
        const std::uint64_t total = source_.size();
        if (offset >= total) return false;
        // One byte more than the longest name leaves room for its NUL. Near the end of the file
        // the window shrinks to what remains, so the read stays inside it.
        const std::uint64_t n = std::min<std::uint64_t>(max_name_length + 1, total - offset);
        char bytes[max_name_length + 1];
        if (!source_.read_at(offset, n, reinterpret_cast<std::uint8_t*>(bytes))) return false;
        std::uint64_t length = 0;
        while (length < n && bytes[length] != '\0') ++length;
        if (length == 0 || length == n) return false;  // empty, or no NUL within 256 bytes
        out.assign(bytes, static_cast<std::size_t>(length));
        for (char& c : out) {
            if (c < 32 || c > 126) return false;
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return true;
    }

private:
    ByteSource& source_;
    Section sections_[max_sections] = {};
    int section_count_ = 0;
};

// Appends one name per 20-byte descriptor. A directory RVA of 0 means no imports and succeeds,
// while false can leave `out` partly filled.
bool read_imports(PeReader& pe, std::uint64_t directory_rva, std::vector<std::string>& out) {
    if (directory_rva == 0) return true;
    std::uint64_t at = 0;
    if (!pe.map(directory_rva, at)) return false;
    for (int i = 0;; ++i, at += 20) {
        std::uint64_t lookup = 0, name_rva = 0, address = 0;
        if (!pe.u32(at, lookup) || !pe.u32(at + 12, name_rva) || !pe.u32(at + 16, address)) return false;
        if (lookup == 0 && name_rva == 0 && address == 0) return true;
        // Tested after the terminator, so 255 descriptors followed by an all-zero one pass and a
        // 256th real one fails.
        if (i == max_import_descriptors) return false;
        std::string name;
        if (!pe.name(name_rva, name)) return false;
        out.push_back(std::move(name));
    }
}

// Differs from the ordinary imports in its 32-byte descriptors and in how it ends: reaching the
// limit without an all-zero descriptor still succeeds.
bool read_delay_imports(PeReader& pe, std::uint64_t directory_rva, std::uint64_t directory_size,
                        std::vector<std::string>& out) {
    if (directory_rva == 0) return true;
    std::uint64_t at = 0;
    if (!pe.map(directory_rva, at)) return false;
    // A plausible directory size sets the number of descriptors, so 64 bytes allow 2 and 8191
    // allow 255. Any other size falls back to 256 and relies on the zero descriptor to end the
    // list sooner.
    const std::uint64_t limit = directory_size >= 32 && directory_size <= 8191 ? directory_size / 32 : 256;
    for (std::uint64_t i = 0; i < limit; ++i, at += 32) {
        std::uint64_t fields[8];
        bool all_zero = true;
        for (int f = 0; f < 8; ++f) {
            if (!pe.u32(at + 4ull * f, fields[f])) return false;
            all_zero = all_zero && fields[f] == 0;
        }
        if (all_zero) return true;
        std::string name;
        // The second field of a delay descriptor holds the RVA of the DLL's name.
        if (!pe.name(fields[1], name)) return false;
        out.push_back(std::move(name));
    }
    return true;
}

// Fills `summary` as it goes, so after false it may hold some fields and names; the caller must
// not use it then.
bool read_headers(ByteSource& source, PeSummary& summary) {
    PeReader pe(source);
    std::uint8_t mz[2];
    if (!source.read_at(0, 2, mz) || mz[0] != 'M' || mz[1] != 'Z') return false;

    std::uint64_t pe_offset = 0;
    if (!pe.u32(60, pe_offset)) return false;
    std::uint8_t signature[4];
    if (!source.read_at(pe_offset, 4, signature) || signature[0] != 'P' || signature[1] != 'E' ||
        signature[2] != 0 || signature[3] != 0) {
        return false;
    }

    std::uint64_t section_count = 0, optional_size = 0;
    if (!pe.u16(pe_offset + 6, section_count) || !pe.u16(pe_offset + 20, optional_size)) return false;
    if (section_count < 1 || section_count > max_sections) return false;

    // The optional header follows the 4-byte signature and the 20-byte file header.
    const std::uint64_t optional = pe_offset + 24;
    std::uint64_t magic = 0, subsystem = 0;
    if (!pe.u16(optional, magic)) return false;
    if (magic == 0x20B) {
        summary.is_64bit = true;
    } else if (magic != 0x10B) {
        return false;
    }
    // The subsystem sits at the same offset in both layouts, as the wider image base of PE32+
    // takes the place of a field that only PE32 has.
    if (!pe.u16(optional + 68, subsystem)) return false;
    summary.gui_subsystem = subsystem == 2;

    // The data directories' places differ between the two optional-header layouts.
    const std::uint64_t directories = optional + (summary.is_64bit ? 112 : 96);
    std::uint64_t directory_count = 0;
    // The number of directories is the last field before them, at 92 or 108 in the optional
    // header.
    if (!pe.u32(directories - 4, directory_count)) return false;

    // Directory 1 is the import table, 8 bytes past the first. A file with fewer directories still
    // parses, with empty lists.
    if (directory_count > 1) {
        // The section table begins where the optional header ends by its stated size, not at a
        // fixed distance.
        if (!pe.read_sections(optional + optional_size, static_cast<int>(section_count))) return false;
        std::uint64_t import_rva = 0;
        if (!pe.u32(directories + 8, import_rva)) return false;
        if (!read_imports(pe, import_rva, summary.imports)) return false;
    }
    // Directory 13 holds the delay imports. More than 13 directories also means more than 1, so
    // the sections are already loaded here.
    if (directory_count > 13) {
        std::uint64_t delay_rva = 0, delay_size = 0;
        if (!pe.u32(directories + 13 * 8, delay_rva) || !pe.u32(directories + 13 * 8 + 4, delay_size)) return false;
        if (!read_delay_imports(pe, delay_rva, delay_size, summary.delay_imports)) return false;
    }
    return true;
}

}  // namespace

// Compares case-sensitively, so "KERNEL32.dll" gives false; names from PeReader are lower-cased
// already. API sets are matched by prefix.
bool is_system_dll(std::string_view name) {
    static constexpr std::string_view known[] = {
        "kernel32.dll", "user32.dll",   "gdi32.dll",  "advapi32.dll", "ole32.dll",         "shell32.dll",
        "d2d1.dll",     "dwrite.dll",   "windowscodecs.dll", "oleaut32.dll", "shlwapi.dll", "comdlg32.dll",
        "winspool.drv", "version.dll",  "ntdll.dll",  "rpcrt4.dll",   "sechost.dll",       "msvcrt.dll",
        "ucrtbase.dll", "uxtheme.dll",  "dwmapi.dll", "imm32.dll",    "combase.dll",
    };
    for (std::string_view k : known) {
        if (name == k) return true;
    }
    return name.starts_with("api-ms-win-") || name.starts_with("ext-ms-win-");
}

PeSummary read_pe_summary(ByteSource& source) {
    PeSummary summary;
    summary.file_size = source.size();
    if (read_headers(source, summary)) {
        summary.parsed = true;
        return summary;
    }
    // A fresh summary rather than the used one, which may already carry flags or names read before
    // the failure.
    PeSummary failed;
    failed.file_size = summary.file_size;
    return failed;
}

}  // namespace lx::core
