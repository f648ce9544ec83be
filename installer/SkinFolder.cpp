#include "installer/SkinFolder.h"

namespace ludorax::installer {

SkinFolder& SkinFolder::Instance() {
  static SkinFolder folder;
  return folder;
}

void SkinFolder::Set(std::wstring_view folder) {
  std::lock_guard guard(lock_);
  folder_.assign(folder);
  folder_ += L'\\';
}

std::wstring SkinFolder::Get() const {
  std::lock_guard guard(lock_);
  return folder_;
}

bool SkinFolder::IsNameInsideFolder(std::wstring_view name) {
  if (name.empty() || name.front() == L'\\' || name.front() == L'/') return false;
  if (name.find(L':') != std::wstring_view::npos) return false;
  // Every component must name something inside: no "..", and no "." or empty
  // components that Windows would fold away unexpectedly.
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of(L"\\/", start);
    if (end == std::wstring_view::npos) end = name.size();
    const std::wstring_view part = name.substr(start, end - start);
    if (part.empty() || part == L"." || part == L"..") return false;
    // Windows drops trailing dots and spaces, so "..." or ".. " would also climb.
    if (part.find_first_not_of(L". ") == std::wstring_view::npos) return false;
    start = end + 1;
  }
  return true;
}

std::wstring SkinFolder::FilePath(std::wstring_view name) const {
  if (!IsNameInsideFolder(name)) return {};
  std::wstring path = Get();
  path.append(name);
  return path;
}

std::wstring SkinFilePath(std::wstring_view name) { return SkinFolder::Instance().FilePath(name); }

}  // namespace ludorax::installer
