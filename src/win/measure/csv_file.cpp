#include "src/win/measure/csv_file.h"

#include <windows.h>

#include "src/win/measure/report_output.h"

namespace lx::win {

bool read_file_text(const std::wstring& path, std::string& text) {
    text.clear();
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    CloseHandle(file);
    return true;
}

namespace {

// True when the file's last byte is a line feed; the file pointer moves, which appending ignores.
bool ends_with_line_end(HANDLE file) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size) || size.QuadPart <= 0) return false;
    LARGE_INTEGER last;
    last.QuadPart = size.QuadPart - 1;
    char byte = 0;
    DWORD got = 0;
    return SetFilePointerEx(file, last, nullptr, FILE_BEGIN) && ReadFile(file, &byte, 1, &got, nullptr) && got == 1 &&
           byte == '\n';
}

}  // namespace

CsvWrite append_csv(const std::wstring& path, std::string_view header, std::string_view rows) {
    // Reading the start needs read access; every write still lands at the end of the file.
    const HANDLE file = CreateFileW(path.c_str(), FILE_READ_DATA | FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return CsvWrite::failed;
    // The header and its line end are enough to tell whether the first line is that header.
    std::string start(header.size() + 2, '\0');
    DWORD got = 0;
    if (!ReadFile(file, start.data(), static_cast<DWORD>(start.size()), &got, nullptr)) {
        CloseHandle(file);
        return CsvWrite::failed;
    }
    start.resize(got);
    std::string bytes;
    switch (lx::core::csv_append_plan(start, header)) {
        case lx::core::CsvAppend::refused:
            CloseHandle(file);
            return CsvWrite::refused;
        case lx::core::CsvAppend::header_and_rows:
            bytes = std::string(header) + "\r\n";
            break;
        case lx::core::CsvAppend::rows:
            // A file whose last line has no line end (the header alone, or a row cut off by another
            // writer) gets one first, so the new row is never glued to it.
            if (!ends_with_line_end(file)) bytes = "\r\n";
            break;
    }
    bytes += rows;
    const bool written = write_all(file, bytes);
    CloseHandle(file);
    return written ? CsvWrite::written : CsvWrite::failed;
}

}  // namespace lx::win
