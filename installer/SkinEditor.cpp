#include "installer/SkinEditor.h"

#include <string>

#include "installer/SkinFolder.h"

namespace ludorax::installer {

CSkinEditor::~CSkinEditor() { Release(); }

void CSkinEditor::LoadTextFile(const std::wstring& skinName) {
  text_.clear();
  if (!useIniText_ || skinName.empty()) return;
  const std::wstring path = SkinFilePath(skinName);
  if (path.empty()) return;
  UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  LARGE_INTEGER size{};
  if (!file || !::GetFileSizeEx(file.Get(), &size) || size.QuadPart < 1 ||
      size.QuadPart > static_cast<LONGLONG>(kEditorTextFileMaxBytes))
    return;
  std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  if (!::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size())
    return;
  const int chars = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  if (chars <= 0) return;
  std::wstring text(static_cast<std::size_t>(chars), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), chars);
  if (text.size() > kEditorTextFileMaxBytes) text.resize(kEditorTextFileMaxBytes);
  text_ = std::move(text);
}

void CSkinEditor::OnSubclassed() {
  HWND window = Window();
  if (useIniText_) ::SetWindowTextW(window, Text().c_str());
  if (font_) ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
}

bool CSkinEditor::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                       DWORD messageMapId) {
  if (messageMapId != 0) return false;
  // Reflected by the skinned parent. A disabled or read-only box asks as a static.
  if ((message != WM_CTLCOLOREDIT && message != WM_CTLCOLORSTATIC) || reinterpret_cast<HWND>(lParam) != window)
    return false;
  if (::IsWindowEnabled(window)) {
    ::SetTextColor(reinterpret_cast<HDC>(wParam), textColor_);
    result = reinterpret_cast<LRESULT>(::GetStockObject(WHITE_BRUSH));
  } else {
    if (!disabledBrush_) disabledBrush_.Reset(::CreateSolidBrush(kEditorDisabledColor));
    result = reinterpret_cast<LRESULT>(disabledBrush_.Get());
  }
  return true;
}

}  // namespace ludorax::installer
