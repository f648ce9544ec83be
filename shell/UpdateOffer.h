// The update check's reply: a new installer to fetch for the next start, or the update and
// plug-in window to open. The installer's hash names the file it is kept in, so only an
// MD5 in hex makes a package: <data folder>\<hash>.exe, the form the next start checks.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace ludorax {

enum class UpdateOfferKind { kNone, kPackage, kPluginWindow };

struct UpdatePackage {
  std::wstring url;
  std::wstring hash;  // 32 hex digits
  std::wstring path;  // <data folder>\<hash>.exe
};

// The reply's offer; `package` is filled for kPackage.
UpdateOfferKind ReadUpdateOffer(const std::string& reply, const std::wstring& dataFolder, UpdatePackage* package);

// What fetches the package: the downloads facade's AddTask. When the task ends (paused,
// completed, failed or cancelled) it posts `message` to `window` with `wParam` and, as
// lParam, a heap copy of `postedPath` (PostPayload) that the window frees; each post carries
// a copy of its own. Returns the task id, 0 when refused.
class IPackageDownloads {
 public:
  virtual uint32_t AddTask(uint32_t category, uint32_t size, const std::wstring& url, const std::wstring& fileName,
                           const std::wstring& targetPath, const std::wstring& expectedMd5, const wchar_t* note,
                           bool persist, HWND window, UINT message, WPARAM wParam,
                           const std::wstring& postedPath) = 0;

 protected:
  ~IPackageDownloads() = default;
};

// The process's package downloads (null until one is set); UI thread only. Returns the one before.
IPackageDownloads* SetPackageDownloads(IPackageDownloads* downloads);
IPackageDownloads* GetPackageDownloads();

// The package's category and size as the download task takes them: an application, size unknown.
inline constexpr uint32_t kUpdatePackageCategory = 0;
inline constexpr uint32_t kUpdatePackageSize = 0;

}  // namespace ludorax
