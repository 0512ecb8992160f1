#pragma once
// Conversions between the program's wide text (UTF-16 on Windows, UTF-32 where wchar_t is 32 bits)
// and UTF-8. Malformed input becomes U+FFFD; nothing throws.

#include <string>
#include <string_view>

namespace lx::core {

std::string to_utf8(std::wstring_view text);
std::wstring from_utf8(std::string_view text);

}  // namespace lx::core
