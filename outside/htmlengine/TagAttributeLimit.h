// Start tags with more attributes than libxml2's HTML parser can take in reasonable
// time: it compares each attribute with all the ones before it (twice), so its work
// grows with the square of their number. Tags are cut to a number of attributes
// before the parser sees them (a page has no use for thousands).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace htmlengine {

// The markup with every start tag cut to `limit` attributes, or nothing when no tag
// has more. Counts attributes at least as often as libxml2 finds them in a tag
// (name, optional "=" and value, quoted or not), so it never sees more than `limit`.
std::optional<std::string> LimitTagAttributes(std::string_view html, size_t limit);

}  // namespace htmlengine
