// Shortcuts through the shell link object, file versions, elevation and the folder
// chooser.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "shared/Holders.h"
#include "shared/SystemHelpers.h"
#include "tests/shared/ShellLinkReader.h"
#include "tests/shared/TempFolder.h"

using namespace ludorax;

TEST(Shortcuts, CreateShortcutRoundTrip) {
  TempFolder temp;
  const std::wstring target = temp.Write(L"game.exe", "MZ");
  const std::wstring icon = temp.Write(L"game.ico", "");
  const std::wstring link = temp.File(L"\u6E38\u620F.lnk");  // 游戏.lnk

  ASSERT_TRUE(CreateShortcut(link, target, temp.Path(), L"-from desktop", L"Ludorax \u6E38\u620F", icon));
  LinkFields f;
  ASSERT_TRUE(ReadLink(link, &f));
  EXPECT_EQ(f.path, target);
  EXPECT_EQ(f.arguments, L"-from desktop");
  EXPECT_EQ(f.workingFolder, temp.Path());
  EXPECT_EQ(f.description, L"Ludorax \u6E38\u620F");
  EXPECT_EQ(f.icon, icon);
  EXPECT_EQ(f.iconIndex, 0);

  // Empty fields are left unset.
  const std::wstring bare = temp.File(L"bare.lnk");
  ASSERT_TRUE(CreateShortcut(bare, target, L"", L"", L"", L""));
  LinkFields b;
  ASSERT_TRUE(ReadLink(bare, &b));
  EXPECT_EQ(b.path, target);
  EXPECT_EQ(b.arguments, L"");
  EXPECT_EQ(b.workingFolder, L"");
  EXPECT_EQ(b.description, L"");
  EXPECT_EQ(b.icon, L"");

  // A link that cannot be saved is no success.
  EXPECT_FALSE(CreateShortcut(temp.File(L"missing\\x.lnk"), target, L"", L"", L"", L""));

  // Nor is one whose target the link object refuses (a quote inside a path): no link is written.
  const std::wstring refused = temp.File(L"refused.lnk");
  EXPECT_FALSE(CreateShortcut(refused, temp.File(L"ga\"me.exe"), L"", L"", L"", L""));
  EXPECT_EQ(CreateLinkFile(refused.c_str(), temp.File(L"ga\"me.exe").c_str(), L"", nullptr, L""), 0);
  EXPECT_FALSE(FileExists(refused));
  // A target that does not exist yet is kept, as before.
  const std::wstring ahead = temp.File(L"ahead.lnk");
  ASSERT_TRUE(CreateShortcut(ahead, temp.File(L"later.exe"), L"", L"", L"", L""));
  ASSERT_TRUE(ReadLink(ahead, &b));
  EXPECT_EQ(b.path, temp.File(L"later.exe"));
}

TEST(Shortcuts, CreateLinkFileRoundTrip) {
  TempFolder temp;
  const std::wstring target = temp.Write(L"Fennimor.exe", "MZ");
  const std::wstring icon = temp.Write(L"app.ico", "");
  const std::wstring link = temp.File(L"with icon.lnk");
  EXPECT_EQ(CreateLinkFile(link.c_str(), target.c_str(), L"-game 7", icon.c_str(), temp.Path().c_str()), 1);
  LinkFields f;
  ASSERT_TRUE(ReadLink(link, &f));
  EXPECT_EQ(f.path, target);
  EXPECT_EQ(f.arguments, L"-game 7");
  EXPECT_EQ(f.workingFolder, temp.Path());
  EXPECT_EQ(f.icon, icon);
  EXPECT_EQ(f.iconIndex, 0);

  const std::wstring plain = temp.File(L"no icon.lnk");
  EXPECT_EQ(CreateLinkFile(plain.c_str(), target.c_str(), L"", nullptr, temp.Path().c_str()), 1);
  LinkFields p;
  ASSERT_TRUE(ReadLink(plain, &p));
  EXPECT_EQ(p.icon, L"");
}

TEST(FileVersions, FixedVersionMostSignificantPartHigh) {
  // The test program carries FILEVERSION 8,11,4,7 (FileVersionTest.rc).
  EXPECT_EQ(GetFileVersion(GetModulePath(1)), 0x0008000B00040007ull);
  TempFolder temp;
  EXPECT_EQ(GetFileVersion(temp.Write(L"plain.txt", "no resources")), 0u);
  EXPECT_EQ(GetFileVersion(temp.File(L"missing.dll")), 0u);
}

TEST(FileVersions, MshtmlFallsBackToSyswow64) {
  struct Case {
    const char* name;
    uint64_t system32, syswow64, result;
  } cases[] = {
      {"system32 first", 0x000B000000010000, 0x0008000000010000, 0x000B000000010000},
      {"only syswow64 has one", 0, 0x0008000000010000, 0x0008000000010000},
      {"neither", 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::wstring> asked;
    const uint64_t v = GetMshtmlVersion(L"C:\\windows", [&](const std::wstring& path) -> uint64_t {
      asked.push_back(path);
      if (path == L"C:\\windows\\system32\\mshtml.dll") return c.system32;
      if (path == L"C:\\windows\\syswow64\\mshtml.dll") return c.syswow64;
      return 0xBAD;
    });
    EXPECT_EQ(v, c.result) << c.name;
    EXPECT_EQ(asked.size(), c.system32 ? 1u : 2u) << c.name;
  }
  // The real one reads the Windows folder's copy.
  const std::wstring windows = GetSpecialFolderPath(CSIDL_WINDOWS);
  const uint64_t system32 = GetFileVersion(windows + L"\\system32\\mshtml.dll");
  if (system32 != 0) {
    EXPECT_EQ(GetMshtmlVersion(), system32);
  }
}

TEST(Elevation, IntegrityLabels) {
  struct Case {
    const char* name;
    const wchar_t* sid;
    bool elevated;
  } cases[] = {
      {"high", L"S-1-16-12288", true},
      {"system", L"S-1-16-16384", true},
      {"just above medium plus", L"S-1-16-12287", false},  // 0x2FFF
      {"medium", L"S-1-16-8192", false},
      {"low", L"S-1-16-4096", false},
      {"not a label", L"S-1-5-32-544", false},
      {"label with two sub-authorities", L"S-1-16-12288-1", false},
  };
  using ConvertFn = BOOL(WINAPI*)(LPCWSTR, PSID*);
  UniqueModule advapi(::LoadLibraryW(L"advapi32.dll"));
  auto convert = reinterpret_cast<ConvertFn>(
      reinterpret_cast<void*>(::GetProcAddress(advapi.Get(), "ConvertStringSidToSidW")));
  ASSERT_NE(convert, nullptr);
  for (const Case& c : cases) {
    PSID sid = nullptr;
    ASSERT_TRUE(convert(c.sid, &sid)) << c.name;
    EXPECT_EQ(IsElevatedIntegrityLabel(sid), c.elevated) << c.name;
    ::LocalFree(sid);
  }
  EXPECT_FALSE(IsElevatedIntegrityLabel(nullptr));
}

TEST(Elevation, CachedResultMatchesTheCheck) {
  const bool checked = CheckRunAsAdmin();
  EXPECT_EQ(IsRunAsAdmin(), checked);
  EXPECT_EQ(IsRunAsAdmin(), checked);
}

TEST(Elevation, RunElevatedAndWaitWaitsForTheEnd) {
  TempFolder temp;
  const std::wstring marker = temp.File(L"done.txt");
  // cmd writes the marker only after a pause: it is there when the call returns.
  ASSERT_TRUE(RunElevatedAndWait(L"cmd.exe", L"/c ping -n 2 127.0.0.1 >nul & echo done> \"" + marker + L"\""));
  EXPECT_TRUE(FileExists(marker));
  ::DeleteFileW(marker.c_str());
  EXPECT_FALSE(RunElevatedAndWait(temp.File(L"missing.exe"), L""));
}

namespace {

// Sends to the chooser's thread without ever blocking the answering thread for good.
LRESULT SendWithin(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  DWORD_PTR result = 0;
  if (!::SendMessageTimeoutW(window, message, wparam, lparam, SMTO_ABORTIFHUNG, 5000, &result)) return 0;
  return static_cast<LRESULT>(result);
}

// The text of the tree's selected item; empty while the chooser fills its tree.
std::wstring SelectedText(HWND tree) {
  wchar_t text[MAX_PATH] = {};
  TVITEMW item{};
  item.mask = TVIF_TEXT;
  item.hItem = reinterpret_cast<HTREEITEM>(SendWithin(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
  item.pszText = text;
  item.cchTextMax = MAX_PATH;
  if (!item.hItem || !SendWithin(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return {};
  return text;
}

// This process's dialogs. The chooser is the one that holds a tree: any other (a
// message box Wine raises while it reads the drives, say) must not be taken for it.
std::vector<HWND> OwnDialogs() {
  std::vector<HWND> dialogs;
  for (HWND w = ::FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w;
       w = ::FindWindowExW(nullptr, w, L"#32770", nullptr)) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(w, &pid);
    if (pid == ::GetCurrentProcessId()) dialogs.push_back(w);
  }
  return dialogs;
}

// Drives the chooser from another thread: selects `folder` (or cancels when empty).
// Waits for the dialog as long as Wine may reasonably take (the first window of a
// process can take seconds) and answers it until the chooser returns. Past that it
// writes what it saw to `trouble` and cancels every dialog, so a stuck chooser fails
// the test instead of hanging it.
void AnswerChooser(std::wstring folder, std::atomic<bool>* answered, std::wstring* trouble) {
  const std::wstring leaf = folder.substr(folder.rfind(L'\\') + 1);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  std::wstring seen = L"no dialog";
  while (!answered->load()) {
    ::Sleep(50);
    const std::vector<HWND> dialogs = OwnDialogs();
    if (std::chrono::steady_clock::now() > deadline) {
      if (trouble->empty()) *trouble = L"the chooser was not answered: " + seen;
      for (HWND d : dialogs) ::PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
      ::Sleep(1000);
      continue;
    }
    HWND dialog = nullptr;
    HWND tree = nullptr;
    for (HWND d : dialogs) {
      tree = ::FindWindowExW(d, nullptr, WC_TREEVIEWW, nullptr);
      if (tree) { dialog = d; break; }
    }
    if (!dialog) {
      seen = std::to_wstring(dialogs.size()) + L" dialog(s), none with a tree";
      continue;
    }
    // Answer only once the chooser has filled its tree.
    if (SendWithin(tree, TVM_GETCOUNT, 0, 0) == 0) {
      seen = L"an empty tree";
      continue;
    }
    if (folder.empty()) {
      ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    } else {
      // The first selection may not take while the tree is still being filled.
      SendWithin(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
      const std::wstring selected = SelectedText(tree);
      if (selected != leaf) {
        seen = L"the selection \"" + selected + L"\"";
        continue;
      }
      ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    }
    // An answer posted while the chooser still settles can be lost: answer again,
    // until the chooser has returned, rather than leave it open for good.
    ::Sleep(1000);
  }
}

}  // namespace

TEST(FolderChooser, ReturnsTheChosenFolderOrEmpty) {
  TempFolder temp;
  for (const std::wstring& choice : {temp.Path(), std::wstring()}) {
    std::atomic<bool> answered{false};
    std::wstring trouble;
    std::thread answer(AnswerChooser, choice, &answered, &trouble);
    const std::wstring chosen = BrowseForFolder(nullptr);
    answered = true;
    answer.join();
    EXPECT_EQ(trouble, L"");
    EXPECT_EQ(chosen, choice);
  }
}
