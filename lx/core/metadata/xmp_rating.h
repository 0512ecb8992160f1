#pragma once
// xmp:Rating in an XMP packet's text, read and set by a small scan of the text rather than a whole
// XML parser: the rating is one attribute of an rdf:Description (xmp:Rating="4") or one element
// (<xmp:Rating>4</xmp:Rating>), under whatever prefix the packet binds to the namespace
// "http://ns.adobe.com/xap/1.0/". Everything else in the text stays as it was, byte for byte.

#include <optional>
#include <string>
#include <string_view>

#include "lx/core/metadata/picture_mark.h"

namespace lx::core {

inline constexpr char xmp_namespace[] = "http://ns.adobe.com/xap/1.0/";

// The rating the packet carries; none when it has no xmp:Rating, or one outside −1..5.
std::optional<PictureMark> read_xmp_rating(std::string_view packet);

// The packet with its xmp:Rating set to `mark` (0 for none, as other programs write it), added to
// the rdf:Description when it has none. None when the packet has no rdf:Description to add it to.
std::optional<std::string> set_xmp_rating(std::string_view packet, PictureMark mark);

// A packet of its own that carries only the rating: for a file or a sidecar that has none.
std::string new_xmp_packet(PictureMark mark);

}  // namespace lx::core
