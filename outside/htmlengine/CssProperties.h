// The CSS properties this engine knows (the subset our pages use, listed in
// README.md), which of them inherit, and the shorthands expanded into them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace htmlengine {

struct CssDeclaration {
  std::string property;  // lower case longhand
  std::wstring value;
  bool important = false;
};

class CssProperties {
 public:
  static bool IsKnownLonghand(std::string_view property);
  static bool IsShorthand(std::string_view property);
  static bool IsInherited(std::string_view property);
  // Appends the longhands of one declaration; an unknown property is traced and
  // dropped. Returns false when the property was not known.
  static bool Expand(std::string_view property, std::wstring_view value, bool important,
                     std::vector<CssDeclaration>& out);
  // Splits a declaration block ("a: b; c: d") into expanded declarations.
  static std::vector<CssDeclaration> ParseBlock(std::wstring_view block);
  // Splits a value at white space outside parentheses and quotes.
  static std::vector<std::wstring> SplitValue(std::wstring_view value);
};

}  // namespace htmlengine
