#include "outside/htmlengine/ImageCache.h"

#include "outside/htmlengine/Trace.h"

namespace htmlengine {

const DecodedImage* ImageCache::Find(const std::wstring& url) {
  auto it = images_.find(url);
  if (it != images_.end()) return it->second.get();
  std::unique_ptr<DecodedImage> image;
  if (std::optional<std::string> bytes = loader_ ? loader_(url) : std::nullopt) image = DecodedImage::Decode(*bytes);
  if (!image) Trace(L"htmlengine: image not shown: %ls", url.c_str());
  return images_.emplace(url, std::move(image)).first->second.get();
}

}  // namespace htmlengine
