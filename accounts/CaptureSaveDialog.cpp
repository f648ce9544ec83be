#include "accounts/CaptureSaveDialog.h"

#include <commdlg.h>

#include <cwchar>

#include "accounts/CaptureConstants.h"
#include "accounts/CaptureGeometry.h"

namespace ludorax {

namespace {

// "label\0pattern\0" for each type, then the closing zero.
std::wstring FilterList() {
  std::wstring list;
  for (const SaveFileType& type : kSaveFileTypes) {
    list += type.label;
    list += L'\0';
    list += type.pattern;
    list += L'\0';
  }
  return list + L'\0';
}

bool ShowSystemSaveDialog(HWND owner, const std::wstring& defaultName, std::wstring* name, int* typeIndex) {
  wchar_t file[kSaveNameCapacity] = L"";
  wcsncpy(file, defaultName.c_str(), kSaveNameCapacity - 1);
  const std::wstring filter = FilterList();
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file;
  dialog.nMaxFile = kSaveNameCapacity;
  dialog.Flags = OFN_OVERWRITEPROMPT;
  if (!::GetSaveFileNameW(&dialog)) return false;
  *name = file;
  *typeIndex = static_cast<int>(dialog.nFilterIndex);
  return true;
}

}  // namespace

SaveDialog SystemSaveDialog() { return ShowSystemSaveDialog; }

std::wstring AskSaveFileName(HWND owner, const std::wstring& defaultName, const SaveDialog& dialog) {
  std::wstring name;
  int typeIndex = 1;
  if (!dialog || !dialog(owner, defaultName, &name, &typeIndex)) return {};
  return WithChosenExtension(name, typeIndex);
}

}  // namespace ludorax
