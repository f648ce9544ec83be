#include "component/OsName.h"

#include <cwchar>
#include <string_view>

#include "component/IWinVersion.h"
#include "component/UtilityConstants.h"

namespace ludorax {

namespace {

constexpr WORD kArchitectureX86 = PROCESSOR_ARCHITECTURE_INTEL;
constexpr WORD kArchitectureItanium = PROCESSOR_ARCHITECTURE_IA64;
constexpr WORD kArchitectureAmd64 = PROCESSOR_ARCHITECTURE_AMD64;

struct ShortName {
  int code;
  const wchar_t* name;
};

ShortName ShortNameOf(const OSVERSIONINFOEXW& v) {
  switch (v.dwPlatformId) {
    case VER_PLATFORM_WIN32s:
      return {kOsCodeWin32s, L"Win32"};
    case VER_PLATFORM_WIN32_WINDOWS:
      if (v.dwMajorVersion == 4 && v.dwMinorVersion == 90) return {kOsCodeWinMe, L"WinME"};
      return {kOsCodeWin9x, L"Win9x"};
    case VER_PLATFORM_WIN32_NT:
      if (v.dwMajorVersion == 5 && v.dwMinorVersion == 0) return {kOsCodeWin2000, L"Win2000"};
      if (v.dwMajorVersion == 5 && v.dwMinorVersion == 1) return {kOsCodeWinXp, L"WinXP"};
      if (v.dwMajorVersion == 5 && v.dwMinorVersion == 2) return {kOsCodeWin2003, L"Win2003"};
      if (v.dwMajorVersion == 6 && v.dwMinorVersion == 0) return {kOsCodeVista, L"Vista"};
      if (v.dwMajorVersion == 6 && v.dwMinorVersion == 1) return {kOsCodeWin7, L"Win7"};
      return {kOsCodeWinNt, L"WinNT"};
    default:
      return {kOsCodeUnknown, L""};
  }
}

// GetProductInfo's product types that have a name.
struct Edition {
  DWORD productType;
  const wchar_t* text;
};
constexpr Edition kEditions[] = {
    {1, L"Ultimate Edition"},
    {2, L"Home Basic Edition"},
    {3, L"Home Premium Edition"},
    {4, L"Enterprise Edition"},
    {6, L"Business Edition"},
    {7, L"Standard Edition"},
    {8, L"Datacenter Edition"},
    {9, L"Small Business Server"},
    {10, L"Enterprise Edition"},
    {11, L"Starter Edition"},
    {12, L"Datacenter Edition (core installation)"},
    {13, L"Standard Edition (core installation)"},
    {14, L"Enterprise Edition (core installation)"},
    {15, L"Enterprise Edition for Itanium-based Systems"},
    {17, L"Web Server Edition"},
    {18, L"Cluster Server Edition"},
    {25, L"Small Business Server Premium Edition"},
};

// The display text never grows past its buffer: what does not fit is cut.
class BoundedText {
 public:
  void Append(std::wstring_view part) {
    const size_t room = kOsNameChars - 1 - text_.size();
    text_.append(part.substr(0, room));
  }
  std::wstring Take() { return std::move(text_); }

 private:
  std::wstring text_;
};

bool IsWorkstation(const OSVERSIONINFOEXW& v) { return v.wProductType == VER_NT_WORKSTATION; }

void AppendBitness(BoundedText& text, const OsFacts& facts, uint32_t flags) {
  if (!(flags & kOsNameBitness)) return;
  if (facts.architecture == kArchitectureAmd64) text.Append(L", 64-bit");
  if (facts.architecture == kArchitectureX86) text.Append(L", 32-bit");
}

void AppendVistaOr7(BoundedText& text, const OsFacts& facts, uint32_t flags) {
  const OSVERSIONINFOEXW& v = facts.version;
  if (v.dwMinorVersion == 1) {
    text.Append(IsWorkstation(v) ? L"Windows 7 " : L"Windows Server 2008 R2 ");
  } else {
    text.Append(IsWorkstation(v) ? L"Windows Vista " : L"Windows Server 2008 ");
  }
  if (facts.productType) {
    for (const Edition& edition : kEditions) {
      if (edition.productType == *facts.productType) text.Append(edition.text);
    }
  }
  AppendBitness(text, facts, flags);
}

void Append2003(BoundedText& text, const OsFacts& facts) {
  const OSVERSIONINFOEXW& v = facts.version;
  if (facts.serverR2) {
    text.Append(L"Windows Server 2003 R2, ");
  } else if (v.wSuiteMask == VER_SUITE_STORAGE_SERVER) {
    text.Append(L"Windows Storage Server 2003");
  } else if (v.wSuiteMask == VER_SUITE_WH_SERVER) {
    text.Append(L"Windows Home Server");
  } else if (IsWorkstation(v) && facts.architecture == kArchitectureAmd64) {
    text.Append(L"Windows XP Professional x64 Edition");
  } else {
    text.Append(L"Windows Server 2003, ");
  }
  if (IsWorkstation(v)) return;
  const WORD suite = v.wSuiteMask;
  if (facts.architecture == kArchitectureItanium) {
    if (suite & VER_SUITE_DATACENTER) {
      text.Append(L"Datacenter Edition for Itanium-based Systems");
    } else if (suite & VER_SUITE_ENTERPRISE) {
      text.Append(L"Enterprise Edition for Itanium-based Systems");
    }
  } else if (facts.architecture == kArchitectureAmd64) {
    if (suite & VER_SUITE_DATACENTER) {
      text.Append(L"Datacenter x64 Edition");
    } else if (suite & VER_SUITE_ENTERPRISE) {
      text.Append(L"Enterprise x64 Edition");
    } else {
      text.Append(L"Standard x64 Edition");
    }
  } else if (suite & VER_SUITE_COMPUTE_SERVER) {
    text.Append(L"Compute Cluster Edition");
  } else if (suite & VER_SUITE_DATACENTER) {
    text.Append(L"Datacenter Edition");
  } else if (suite & VER_SUITE_ENTERPRISE) {
    text.Append(L"Enterprise Edition");
  } else if (suite & VER_SUITE_BLADE) {
    text.Append(L"Web Edition");
  } else {
    text.Append(L"Standard Edition");
  }
}

void AppendXp(BoundedText& text, const OsFacts& facts, uint32_t flags) {
  text.Append(L"Windows XP ");
  text.Append((facts.version.wSuiteMask & VER_SUITE_PERSONAL) ? L"Home Edition" : L"Professional");
  AppendBitness(text, facts, flags);
}

void Append2000(BoundedText& text, const OsFacts& facts) {
  const OSVERSIONINFOEXW& v = facts.version;
  text.Append(L"Windows 2000 ");
  if (IsWorkstation(v)) {
    text.Append(L"Professional");
  } else if (v.wSuiteMask & VER_SUITE_DATACENTER) {
    text.Append(L"Datacenter Server");
  } else if (v.wSuiteMask & VER_SUITE_ENTERPRISE) {
    text.Append(L"Advanced Server");
  } else {
    text.Append(L"Server");
  }
}

std::wstring DisplayName(const OsFacts& facts, uint32_t flags) {
  const OSVERSIONINFOEXW& v = facts.version;
  BoundedText text;
  if (flags & kOsNameMicrosoftPrefix) text.Append(L"Microsoft ");
  if (v.dwMajorVersion == 6 && v.dwMinorVersion <= 1) AppendVistaOr7(text, facts, flags);
  if (v.dwMajorVersion == 5 && v.dwMinorVersion == 2) Append2003(text, facts);
  if (v.dwMajorVersion == 5 && v.dwMinorVersion == 1) AppendXp(text, facts, flags);
  if (v.dwMajorVersion == 5 && v.dwMinorVersion == 0) Append2000(text, facts);
  if (flags & kOsNameServicePack) {
    // The record's field need not hold a terminating zero.
    const std::wstring_view servicePack(v.szCSDVersion, ::wcsnlen(v.szCSDVersion, kServicePackChars));
    if (!servicePack.empty()) {
      text.Append(L" ");
      text.Append(servicePack);
    }
  }
  if (flags & kOsNameBuild) {
    wchar_t build[80];
    std::swprintf(build, sizeof build / sizeof build[0], L" (Build %d)", static_cast<int>(v.dwBuildNumber));
    text.Append(build);
  }
  return text.Take();
}

}  // namespace

OsName BuildOsName(const OsFacts& facts, uint32_t flags) {
  if (flags & kOsNameShortForm) {
    const ShortName name = ShortNameOf(facts.version);
    return {name.code, std::wstring(name.name)};
  }
  if (facts.version.dwPlatformId != VER_PLATFORM_WIN32_NT || facts.version.dwMajorVersion <= 4) return {};
  return {1, DisplayName(facts, flags)};
}

}  // namespace ludorax
