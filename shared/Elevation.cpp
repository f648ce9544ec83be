#include "shared/Elevation.h"

#include <shellapi.h>

#include <atomic>
#include <string>
#include <vector>

#include "shared/DebugTrace.h"
#include "shared/Holders.h"

namespace ludorax {

namespace {

using CheckTokenMembershipFn = BOOL(WINAPI*)(HANDLE, PSID, PBOOL);

// Resolved once per process; the library stays loaded while the entry is in use and is
// freed again when the entry is missing.
CheckTokenMembershipFn ResolveCheckTokenMembership() {
  static const CheckTokenMembershipFn fn = []() -> CheckTokenMembershipFn {
    UniqueModule advapi(::LoadLibraryW(L"ADVAPI32"));
    if (!advapi) return nullptr;
    auto entry = reinterpret_cast<CheckTokenMembershipFn>(
        reinterpret_cast<void*>(::GetProcAddress(advapi.Get(), "CheckTokenMembership")));
    if (entry) advapi.Release();  // kept for the process's lifetime
    return entry;
  }();
  return fn;
}

// The token's information of one class in a buffer of the size it asks for.
std::vector<unsigned char> TokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS what) {
  DWORD size = 0;
  ::GetTokenInformation(token, what, nullptr, 0, &size);
  if (size == 0) return {};
  std::vector<unsigned char> buffer(size);
  if (!::GetTokenInformation(token, what, buffer.data(), size, &size)) return {};
  return buffer;
}

bool IsAdministratorsMember(HANDLE token, PSID admins) {
  if (CheckTokenMembershipFn check = ResolveCheckTokenMembership()) {
    // Null: the calling thread's effective token (a primary token would be refused).
    BOOL member = FALSE;
    return check(nullptr, admins, &member) && member;
  }
  const std::vector<unsigned char> buffer = TokenInformation(token, TokenGroups);
  if (buffer.size() < sizeof(TOKEN_GROUPS)) return false;
  const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(buffer.data());
  for (DWORD i = 0; i < groups->GroupCount; ++i) {
    if (::EqualSid(groups->Groups[i].Sid, admins)) return true;
  }
  return false;
}

bool HasElevatedIntegrity(HANDLE token) {
  const std::vector<unsigned char> buffer = TokenInformation(token, TokenIntegrityLevel);
  if (buffer.size() < sizeof(TOKEN_MANDATORY_LABEL)) return false;
  return IsElevatedIntegrityLabel(reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data())->Label.Sid);
}

// -1 not yet known, else 0 or 1.
std::atomic<int> g_admin{-1};

}  // namespace

bool IsElevatedIntegrityLabel(PSID label) {
  if (!label || !::IsValidSid(label)) return false;
  static const SID_IDENTIFIER_AUTHORITY kMandatoryLabel = SECURITY_MANDATORY_LABEL_AUTHORITY;
  const SID_IDENTIFIER_AUTHORITY* authority = ::GetSidIdentifierAuthority(label);
  for (int i = 0; i < 6; ++i) {
    if (authority->Value[i] != kMandatoryLabel.Value[i]) return false;
  }
  if (*::GetSidSubAuthorityCount(label) != 1) return false;
  return *::GetSidSubAuthority(label, 0) > 0x2FFF;
}

bool CheckRunAsAdmin() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  ::GetVersionExW(&version);
#pragma GCC diagnostic pop
  bool result = true;
  if (version.dwPlatformId == VER_PLATFORM_WIN32_NT) {
    result = false;
    UniqueHandle token;
    if (::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.Put())) {
      SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
      PSID admins = nullptr;
      if (::AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0,
                                     0, &admins)) {
        result = IsAdministratorsMember(token.Get(), admins);
        ::FreeSid(admins);
      }
      if (version.dwMajorVersion > 5) result = HasElevatedIntegrity(token.Get());
    }
  }
  g_admin.store(result ? 1 : 0);
  return result;
}

bool IsRunAsAdmin() {
  const int known = g_admin.load();
  if (known >= 0) return known == 1;
  try {
    return CheckRunAsAdmin();
  } catch (...) {
    return false;
  }
}

ElevatedRun RunElevatedUntil(std::wstring_view program, std::wstring_view parameters, HANDLE stop) {
  const std::wstring file(program);
  const std::wstring params(parameters);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  // No shell error box: the call returns at once when the program cannot be started,
  // also on a worker thread that nobody watches.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"runas";
  info.lpFile = file.c_str();
  info.lpParameters = params.empty() ? nullptr : params.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (!::ShellExecuteExW(&info)) {
    TraceDebug(L"RunElevatedUntil: not started, error %lu\n", ::GetLastError());
    return ElevatedRun::kNotStarted;
  }
  UniqueHandle process(info.hProcess);
  if (!process) return ElevatedRun::kEnded;
  const HANDLE waits[] = {process.Get(), stop};
  const DWORD count = stop ? 2 : 1;
  const DWORD woken = ::WaitForMultipleObjects(count, waits, FALSE, INFINITE);
  return woken == WAIT_OBJECT_0 + 1 ? ElevatedRun::kStopped : ElevatedRun::kEnded;
}

bool RunElevatedAndWait(std::wstring_view program, std::wstring_view parameters) {
  return RunElevatedUntil(program, parameters, nullptr) != ElevatedRun::kNotStarted;
}

}  // namespace ludorax
