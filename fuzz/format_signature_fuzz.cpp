// Arbitrary bytes as a file's start: the signature reader stays inside them and names a family of
// the table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "lx/core/files/format_signature.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lx::core;
    const FormatFamily family = format_family_of_bytes(std::span<const std::uint8_t>(data, size));
    if (static_cast<std::uint32_t>(family) > static_cast<std::uint32_t>(FormatFamily::camera_raw)) std::abort();
    return 0;
}
