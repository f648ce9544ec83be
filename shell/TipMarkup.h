// The portal's tip markup made harmless before it goes into a page: our engine keeps the
// inline handlers of inserted markup live and the page can call the window's functions,
// so only a few formatting tags stay, with no scripts, no event attributes and no links
// but http and https ones. Text is kept as text.
#pragma once

#include <string>

namespace ludorax {

// UTF-8 in, UTF-8 out.
std::string CleanTipMarkup(const std::string& html);

}  // namespace ludorax
