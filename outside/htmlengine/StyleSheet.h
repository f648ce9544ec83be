// One parsed style sheet: rules of a selector list and expanded declarations.
// @-rules are skipped (traced), as is a rule whose selector this engine cannot read.
#pragma once

#include <string_view>
#include <vector>

#include "outside/htmlengine/CssProperties.h"
#include "outside/htmlengine/Selector.h"

namespace htmlengine {

class StyleSheet {
 public:
  struct Rule {
    Selector selector;
    std::vector<CssDeclaration> declarations;
  };

  static StyleSheet Parse(std::wstring_view text);
  const std::vector<Rule>& Rules() const { return rules_; }

 private:
  std::vector<Rule> rules_;
};

}  // namespace htmlengine
