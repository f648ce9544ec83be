// The pictures one document uses, by resolved URL, decoded once; a URL that could
// not be read or decoded is remembered as missing, so it is not asked for again.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "outside/htmlengine/DecodedImage.h"

namespace htmlengine {

class ImageCache {
 public:
  using Loader = std::function<std::optional<std::string>(const std::wstring& url)>;
  explicit ImageCache(Loader loader) : loader_(std::move(loader)) {}

  // Null when the picture is missing or undecodable.
  const DecodedImage* Find(const std::wstring& url);

 private:
  Loader loader_;
  std::map<std::wstring, std::unique_ptr<DecodedImage>> images_;
};

}  // namespace htmlengine
