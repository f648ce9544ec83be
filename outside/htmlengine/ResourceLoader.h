// Resolves the URLs a page names against the page's own URL and reads them:
// "file://" URLs from disk (the form the programs build: "file://C:\\dir\\page.html",
// and the "file:///C:/dir/page.html" form), everything else through the host callback.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace htmlengine {

class ResourceLoader {
 public:
  // Asks the host for a non-file URL; returns the bytes it answered with, if any.
  using HostRequest = std::function<std::optional<std::string>(const std::wstring& url)>;

  static std::wstring Resolve(std::wstring_view base, std::wstring_view reference);
  static bool IsFileUrl(std::wstring_view url);
  static std::wstring FileUrlToPath(std::wstring_view url);
  static std::optional<std::string> ReadFile(const std::wstring& path);
  static std::optional<std::string> Load(const std::wstring& url, const HostRequest& host);
};

}  // namespace htmlengine
