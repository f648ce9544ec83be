#include "component/VelFile.h"

#include <objbase.h>
#include <shlobj.h>

#include <cstdio>
#include <cwchar>
#include <new>
#include <string>
#include <vector>

#include "component/PluginString.h"
#include "component/UtilityConstants.h"

namespace ludorax {

namespace {

using MsiGetShortcutTargetFunction = UINT(WINAPI*)(const wchar_t*, wchar_t*, wchar_t*, wchar_t*);

// The version resource of a file; empty when it has none or one past the limit.
std::vector<BYTE> ReadVersionBlock(const wchar_t* path) {
  if (!path) return {};
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(path, &ignored);
  if (size == 0 || size > kVersionBlockLimit) return {};
  std::vector<BYTE> block(kVersionBlockLimit + 1);
  if (!::GetFileVersionInfoW(path, 0, static_cast<DWORD>(block.size()), block.data())) return {};
  return block;
}

// A text of the version resource, cut at its zero or at the length the resource gives.
bool QueryVersionText(std::vector<BYTE>& block, const wchar_t* name, std::wstring* text) {
  wchar_t* value = nullptr;
  UINT chars = 0;
  if (!::VerQueryValueW(block.data(), name, reinterpret_cast<void**>(&value), &chars) || !value) return false;
  text->assign(value, ::wcsnlen(value, chars));
  return true;
}

// Installer codes are read into buffers of this size.
using CodeBuffer = wchar_t[kShortcutPathChars];

}  // namespace

CVelFile::CVelFile() noexcept {
  // By full path only: a bare name would first find a planted copy in the program's folder.
  wchar_t system[MAX_PATH];
  const UINT length = ::GetSystemDirectoryW(system, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  const std::wstring path = std::wstring(system, length) + L"\\" + kMsiModule;
  msi_.Reset(::LoadLibraryW(path.c_str()));
}

HRESULT STDMETHODCALLTYPE CVelFile::Create(IVelPlugin** out) noexcept {
  return StoreNewComponent(new (std::nothrow) CVelFile(), out);
}

BOOL STDMETHODCALLTYPE CVelFile::GetVersion(const wchar_t* path, uint32_t* high, uint32_t* low, IVelString** text,
                                            uint32_t fileVersion) noexcept {
  try {
    std::vector<BYTE> block = ReadVersionBlock(path);
    if (block.empty()) return FALSE;
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info ||
        length < sizeof(VS_FIXEDFILEINFO)) {
      return FALSE;
    }
    const uint32_t versionHigh = fileVersion ? info->dwFileVersionMS : info->dwProductVersionMS;
    const uint32_t versionLow = fileVersion ? info->dwFileVersionLS : info->dwProductVersionLS;
    VelPtr<IVelString> madeText;
    if (text) {
      wchar_t formatted[kVersionTextChars + 1];
      const int chars = std::swprintf(formatted, kVersionTextChars + 1, L"%d.%d.%d.%d", versionHigh >> 16,
                                      versionHigh & 0xFFFF, versionLow >> 16, versionLow & 0xFFFF);
      if (chars < 0 || FAILED(MakePluginString(formatted, chars, madeText.Put()))) return FALSE;
      *text = madeText.Detach();
    }
    if (high) *high = versionHigh;
    if (low) *low = versionLow;
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}

BOOL STDMETHODCALLTYPE CVelFile::GetDescriptionAndCompany(const wchar_t* path, IVelString** description,
                                                          IVelString** company) noexcept {
  try {
    std::vector<BYTE> block = ReadVersionBlock(path);
    if (block.empty()) return FALSE;
    struct Translation {
      WORD language;
      WORD codePage;
    };
    Translation* translation = nullptr;
    UINT length = 0;
    if (!::VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                          &length) ||
        !translation || length < sizeof(Translation)) {
      return FALSE;
    }
    const auto queryInto = [&](const wchar_t* name, IVelString** out) {
      if (!out) return;
      wchar_t query[64];
      std::swprintf(query, sizeof query / sizeof query[0], L"\\StringFileInfo\\%04x%04x\\%ls", translation->language,
                    translation->codePage, name);
      std::wstring text;
      if (QueryVersionText(block, query, &text)) MakePluginString(text.c_str(), static_cast<int>(text.size()), out);
    };
    queryInto(L"FileDescription", description);
    queryInto(L"CompanyName", company);
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}

BOOL STDMETHODCALLTYPE CVelFile::GetShortcutTarget(const wchar_t* linkPath, IVelString** target) noexcept {
  if (!linkPath || !target) return FALSE;
  ComPtr<IShellLinkW> link;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.PutVoid()))) {
    return FALSE;
  }
  ComPtr<IPersistFile> file;
  if (FAILED(link.As(&file)) || FAILED(file->Load(linkPath, STGM_READ))) return FALSE;
  if (FAILED(link->Resolve(nullptr, SLR_NO_UI | SLR_NOUPDATE))) return FALSE;
  wchar_t path[kShortcutPathChars] = {};
  link->GetPath(path, kShortcutPathChars, nullptr, SLGP_UNCPRIORITY);
  path[kShortcutPathChars - 1] = 0;
  return SUCCEEDED(MakePluginString(path, target)) ? TRUE : FALSE;
}

int STDMETHODCALLTYPE CVelFile::GetShortcutTargetEx(const wchar_t* linkPath, IVelString** target,
                                                    IVelString** productCode, IVelString** featureId,
                                                    IVelString** componentCode, uint32_t installerShortcut) noexcept {
  if (!installerShortcut) return GetShortcutTarget(linkPath, target) ? kShortcutResolvedByShell : kShortcutNotResolved;
  if (!linkPath || !msi_) return kShortcutNotResolved;
  const auto getTarget = reinterpret_cast<MsiGetShortcutTargetFunction>(
      reinterpret_cast<void*>(::GetProcAddress(msi_.Get(), "MsiGetShortcutTargetW")));
  if (!getTarget) return kShortcutNotResolved;
  CodeBuffer product = {};
  CodeBuffer feature = {};
  CodeBuffer component = {};
  if (getTarget(linkPath, product, feature, component) != ERROR_SUCCESS) return kShortcutNotResolved;
  product[kShortcutPathChars - 1] = feature[kShortcutPathChars - 1] = component[kShortcutPathChars - 1] = 0;
  if (productCode) MakePluginString(product, productCode);
  if (featureId) MakePluginString(feature, featureId);
  if (componentCode) MakePluginString(component, componentCode);
  if (target) MakePluginString(linkPath, target);
  return kShortcutResolvedByInstaller;
}

}  // namespace ludorax
