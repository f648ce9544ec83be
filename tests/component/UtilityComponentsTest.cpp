// The Windows version, file information, form encoder and WOW64 components, made through
// the factory as every caller makes them.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "ChineseCodePage.h"
#include "component/ComponentFactory.h"
#include "component/IUrlParser.h"
#include "component/IVelFile.h"
#include "component/IWOW64.h"
#include "component/IWinVersion.h"
#include "component/OsName.h"
#include "shared/Holders.h"
#include "shared/ShortcutHelpers.h"
#include "tests/shared/TempFolder.h"

using namespace ludorax;
using namespace ludorax::testing;

namespace {

// Registers the library's classes for one test and releases the shared instances after it.
class UtilityComponents : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(CreateComponent(kComponentRegisterModules, nullptr), S_OK); }
  void TearDown() override { EXPECT_EQ(CreateComponent(kComponentReleaseShared, nullptr), S_OK); }
};

std::wstring Text(IVelString* s) { return s ? std::wstring(s->GetString(), s->GetLength()) : L"<null>"; }

std::wstring ProgramPath() {
  wchar_t path[MAX_PATH];
  const DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::wstring(path, n);
}

std::wstring BesideProgram(const wchar_t* name) {
  std::wstring path = ProgramPath();
  return path.substr(0, path.rfind(L'\\') + 1) + name;
}

// ---- Windows version names ----

struct VersionRecord {
  DWORD platform, major, minor, build;
  BYTE productType;  // VER_NT_*
  WORD suite;
  const wchar_t* servicePack;
};

OsFacts Facts(const VersionRecord& r, WORD architecture = PROCESSOR_ARCHITECTURE_INTEL,
              std::optional<DWORD> productType = std::nullopt, int serverR2 = 0) {
  OsFacts facts;
  facts.version.dwOSVersionInfoSize = sizeof facts.version;
  facts.version.dwPlatformId = r.platform;
  facts.version.dwMajorVersion = r.major;
  facts.version.dwMinorVersion = r.minor;
  facts.version.dwBuildNumber = r.build;
  facts.version.wProductType = r.productType;
  facts.version.wSuiteMask = r.suite;
  wcsncpy(facts.version.szCSDVersion, r.servicePack, 128);
  facts.architecture = architecture;
  facts.productType = productType;
  facts.serverR2 = serverR2;
  return facts;
}

constexpr BYTE kWorkstation = VER_NT_WORKSTATION;
constexpr BYTE kServer = VER_NT_SERVER;
constexpr WORD kX86 = PROCESSOR_ARCHITECTURE_INTEL;
constexpr WORD kAmd64 = PROCESSOR_ARCHITECTURE_AMD64;
constexpr WORD kItanium = PROCESSOR_ARCHITECTURE_IA64;

TEST(OsName, ShortFormByPlatformAndVersion) {
  struct Row {
    DWORD platform, major, minor;
    uint32_t flags;
    int code;
    const wchar_t* name;
  } rows[] = {
      {VER_PLATFORM_WIN32s, 3, 1, 0x10, 1, L"Win32"},
      {VER_PLATFORM_WIN32_WINDOWS, 4, 10, 0x10, 4, L"Win9x"},
      {VER_PLATFORM_WIN32_WINDOWS, 4, 90, 0x10, 6, L"WinME"},
      {VER_PLATFORM_WIN32_NT, 3, 51, 0x10, 7, L"WinNT"},
      {VER_PLATFORM_WIN32_NT, 4, 0, 0x10, 7, L"WinNT"},
      {VER_PLATFORM_WIN32_NT, 5, 0, 0x10, 8, L"Win2000"},
      {VER_PLATFORM_WIN32_NT, 5, 1, 0x10, 9, L"WinXP"},
      {VER_PLATFORM_WIN32_NT, 5, 2, 0x10, 10, L"Win2003"},
      {VER_PLATFORM_WIN32_NT, 5, 3, 0x10, 7, L"WinNT"},
      {VER_PLATFORM_WIN32_NT, 6, 0, 0x10, 11, L"Vista"},
      {VER_PLATFORM_WIN32_NT, 6, 1, 0x10, 12, L"Win7"},
      {VER_PLATFORM_WIN32_NT, 6, 1, 0x1F, 12, L"Win7"},  // the short form wins over every other flag
      {VER_PLATFORM_WIN32_NT, 6, 2, 0x10, 7, L"WinNT"},
      {VER_PLATFORM_WIN32_NT, 10, 0, 0x10, 7, L"WinNT"},
      {3, 6, 1, 0x10, 0, L""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.platform << " " << row.major << "." << row.minor);
    const OsName name = BuildOsName(Facts({row.platform, row.major, row.minor, 7601, kWorkstation, 0, L""}), row.flags);
    EXPECT_EQ(name.code, row.code);
    ASSERT_TRUE(name.text);
    EXPECT_EQ(*name.text, row.name);
  }
}

TEST(OsName, DisplayFormByVersionEditionArchitectureAndSuite) {
  struct Row {
    const char* name;
    OsFacts facts;
    uint32_t flags;
    const wchar_t* text;
  } rows[] = {
      {"7 Ultimate, 64-bit, service pack, all parts",
       Facts({2, 6, 1, 7601, kWorkstation, 0, L"Service Pack 1"}, kAmd64, 1), 0x0F,
       L"Microsoft Windows 7 Ultimate Edition, 64-bit Service Pack 1 (Build 7601)"},
      {"7 Home Premium, 32-bit", Facts({2, 6, 1, 7600, kWorkstation, 0, L""}, kX86, 3), 0x04,
       L"Windows 7 Home Premium Edition, 32-bit"},
      {"7 on Itanium has no bitness", Facts({2, 6, 1, 7600, kWorkstation, 0, L""}, kItanium, 1), 0x04,
       L"Windows 7 Ultimate Edition"},
      {"7 without GetProductInfo", Facts({2, 6, 1, 7600, kWorkstation, 0, L""}, kAmd64), 0x00, L"Windows 7 "},
      {"7 with an unnamed product", Facts({2, 6, 1, 7600, kWorkstation, 0, L""}, kAmd64, 16), 0x00, L"Windows 7 "},
      {"2008 R2", Facts({2, 6, 1, 7600, kServer, 0, L""}, kAmd64, 8), 0x00, L"Windows Server 2008 R2 Datacenter Edition"},
      {"Vista", Facts({2, 6, 0, 6002, kWorkstation, 0, L""}, kX86, 6), 0x00, L"Windows Vista Business Edition"},
      {"2008, 64-bit", Facts({2, 6, 0, 6002, kServer, 0, L""}, kAmd64, 7), 0x04,
       L"Windows Server 2008 Standard Edition, 64-bit"},
      {"2008 core", Facts({2, 6, 0, 6002, kServer, 0, L""}, kX86, 12), 0x00,
       L"Windows Server 2008 Datacenter Edition (core installation)"},
      {"2003 R2", Facts({2, 5, 2, 3790, kServer, 0, L""}, kX86, std::nullopt, 1), 0x00,
       L"Windows Server 2003 R2, Standard Edition"},
      {"Storage Server", Facts({2, 5, 2, 3790, kServer, VER_SUITE_STORAGE_SERVER, L""}), 0x00,
       L"Windows Storage Server 2003Standard Edition"},
      {"Home Server", Facts({2, 5, 2, 3790, kServer, VER_SUITE_WH_SERVER, L""}), 0x00,
       L"Windows Home ServerStandard Edition"},
      {"XP x64", Facts({2, 5, 2, 3790, kWorkstation, 0, L""}, kAmd64), 0x04, L"Windows XP Professional x64 Edition"},
      {"2003 Itanium Datacenter", Facts({2, 5, 2, 3790, kServer, VER_SUITE_DATACENTER, L""}, kItanium), 0x00,
       L"Windows Server 2003, Datacenter Edition for Itanium-based Systems"},
      {"2003 Itanium Enterprise", Facts({2, 5, 2, 3790, kServer, VER_SUITE_ENTERPRISE, L""}, kItanium), 0x00,
       L"Windows Server 2003, Enterprise Edition for Itanium-based Systems"},
      {"2003 Itanium plain", Facts({2, 5, 2, 3790, kServer, 0, L""}, kItanium), 0x00, L"Windows Server 2003, "},
      {"2003 x64 Datacenter", Facts({2, 5, 2, 3790, kServer, VER_SUITE_DATACENTER, L""}, kAmd64), 0x00,
       L"Windows Server 2003, Datacenter x64 Edition"},
      {"2003 x64 Enterprise", Facts({2, 5, 2, 3790, kServer, VER_SUITE_ENTERPRISE, L""}, kAmd64), 0x00,
       L"Windows Server 2003, Enterprise x64 Edition"},
      {"2003 x64 Standard", Facts({2, 5, 2, 3790, kServer, 0, L""}, kAmd64), 0x00,
       L"Windows Server 2003, Standard x64 Edition"},
      {"2003 Compute Cluster before Datacenter",
       Facts({2, 5, 2, 3790, kServer, VER_SUITE_COMPUTE_SERVER | VER_SUITE_DATACENTER, L""}), 0x00,
       L"Windows Server 2003, Compute Cluster Edition"},
      {"2003 Datacenter", Facts({2, 5, 2, 3790, kServer, VER_SUITE_DATACENTER | VER_SUITE_ENTERPRISE, L""}), 0x00,
       L"Windows Server 2003, Datacenter Edition"},
      {"2003 Enterprise", Facts({2, 5, 2, 3790, kServer, VER_SUITE_ENTERPRISE, L""}), 0x00,
       L"Windows Server 2003, Enterprise Edition"},
      {"2003 Web", Facts({2, 5, 2, 3790, kServer, VER_SUITE_BLADE, L""}), 0x00, L"Windows Server 2003, Web Edition"},
      {"2003 Standard", Facts({2, 5, 2, 3790, kServer, 0, L""}), 0x00, L"Windows Server 2003, Standard Edition"},
      {"XP Home, 32-bit", Facts({2, 5, 1, 2600, kWorkstation, VER_SUITE_PERSONAL, L"Service Pack 3"}, kX86), 0x06,
       L"Windows XP Home Edition, 32-bit Service Pack 3"},
      {"XP Professional, 64-bit", Facts({2, 5, 1, 2600, kWorkstation, 0, L""}, kAmd64), 0x04,
       L"Windows XP Professional, 64-bit"},
      {"2000 Professional", Facts({2, 5, 0, 2195, kWorkstation, 0, L""}), 0x00, L"Windows 2000 Professional"},
      {"2000 Datacenter", Facts({2, 5, 0, 2195, kServer, VER_SUITE_DATACENTER, L""}), 0x00,
       L"Windows 2000 Datacenter Server"},
      {"2000 Advanced", Facts({2, 5, 0, 2195, kServer, VER_SUITE_ENTERPRISE, L""}), 0x00,
       L"Windows 2000 Advanced Server"},
      {"2000 Server", Facts({2, 5, 0, 2195, kServer, 0, L""}), 0x00, L"Windows 2000 Server"},
      {"6.2 has only prefix, service pack and build", Facts({2, 6, 2, 9200, kWorkstation, 0, L"Service Pack 1"}, kAmd64, 1),
       0x0F, L"Microsoft  Service Pack 1 (Build 9200)"},
      {"10.0 likewise", Facts({2, 10, 0, 19041, kWorkstation, 0, L""}, kAmd64, 48), 0x0F, L"Microsoft  (Build 19041)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const OsName name = BuildOsName(row.facts, row.flags);
    EXPECT_EQ(name.code, 1);
    ASSERT_TRUE(name.text);
    EXPECT_EQ(*name.text, row.text);
  }
}

TEST(OsName, DisplayFormNeedsAnNtSystemAfterVersion4) {
  for (const OsFacts& facts : {Facts({VER_PLATFORM_WIN32_WINDOWS, 4, 90, 3000, 0, 0, L""}),
                               Facts({VER_PLATFORM_WIN32_NT, 4, 0, 1381, kWorkstation, 0, L"Service Pack 6"})}) {
    const OsName name = BuildOsName(facts, 0x0F);
    EXPECT_EQ(name.code, 0);
    EXPECT_FALSE(name.text);
  }
}

TEST(OsName, ServicePackWithoutATerminatingZeroEndsWithItsField) {
  OsFacts facts = Facts({2, 6, 1, 7601, kWorkstation, 0, L""});
  wmemset(facts.version.szCSDVersion, L'x', 128);
  facts.version.wServicePackMajor = 0x4141;  // the fields behind it are not text
  facts.version.wServicePackMinor = 0x4141;
  const OsName name = BuildOsName(facts, kOsNameServicePack);
  ASSERT_TRUE(name.text);
  EXPECT_EQ(*name.text, L"Windows 7  " + std::wstring(128, L'x'));
}

TEST_F(UtilityComponents, WinVersionAnswersForTheRunningSystem) {
  VelPtr<IWinVersion> version;
  ASSERT_EQ(CreateComponentAs(kClassWinVersion, &version), S_OK);
  // Wine reports Windows 7.
  EXPECT_FALSE(version->IsWin2000());
  EXPECT_FALSE(version->IsWinXP());
  EXPECT_TRUE(version->IsVistaOrLater());

  IVelString* name = reinterpret_cast<IVelString*>(0x1);
  EXPECT_EQ(version->GetOsName(kOsNameShortForm, &name), 12);
  VelPtr<IVelString> shortName = VelPtr<IVelString>::Attach(name);
  EXPECT_EQ(Text(shortName.Get()), L"Win7");

  VelPtr<IVelString> display;
  EXPECT_EQ(version->GetOsName(kOsNameMicrosoftPrefix, display.Put()), 1);
  EXPECT_EQ(Text(display.Get()).rfind(L"Microsoft Windows 7 ", 0), 0u) << Text(display.Get());
}

// ---- File information ----

TEST_F(UtilityComponents, VersionOfTheFileOrOfTheProduct) {
  VelPtr<IVelFile> file;
  ASSERT_EQ(CreateComponentAs(kClassVelFile, &file), S_OK);
  const std::wstring self = ProgramPath();

  uint32_t high = 0, low = 0;
  VelPtr<IVelString> text;
  ASSERT_TRUE(file->GetVersion(self.c_str(), &high, &low, text.Put(), 1));
  EXPECT_EQ(high, (10u << 16) | 0u);
  EXPECT_EQ(low, (19041u << 16) | 1u);
  EXPECT_EQ(Text(text.Get()), L"10.0.19041.1");

  ASSERT_TRUE(file->GetVersion(self.c_str(), &high, &low, text.Put(), 0));
  EXPECT_EQ(high, (4u << 16) | 2u);
  EXPECT_EQ(low, (0u << 16) | 7u);
  EXPECT_EQ(Text(text.Get()), L"4.2.0.7");

  EXPECT_TRUE(file->GetVersion(self.c_str(), nullptr, nullptr, nullptr, 1));  // every out is optional

  TempFolder temp;
  const std::wstring plain = temp.Write(L"plain.txt", "no version here");
  high = low = 99;
  EXPECT_FALSE(file->GetVersion(plain.c_str(), &high, &low, text.Put(), 1));
  EXPECT_EQ(high, 99u);
  EXPECT_FALSE(text);
  EXPECT_FALSE(file->GetVersion(temp.File(L"missing.dll").c_str(), &high, &low, nullptr, 1));
  EXPECT_FALSE(file->GetVersion(nullptr, &high, &low, nullptr, 1));
}

TEST_F(UtilityComponents, DescriptionAndCompanyOfTheFirstTranslation) {
  VelPtr<IVelFile> file;
  ASSERT_EQ(CreateComponentAs(kClassVelFile, &file), S_OK);

  VelPtr<IVelString> description, company;
  ASSERT_TRUE(file->GetDescriptionAndCompany(ProgramPath().c_str(), description.Put(), company.Put()));
  EXPECT_EQ(Text(description.Get()), L"Utility component tests");
  EXPECT_EQ(Text(company.Get()), L"Ludorax test company");
  EXPECT_TRUE(file->GetDescriptionAndCompany(ProgramPath().c_str(), nullptr, nullptr));

  // A translation without either text is still an answer.
  EXPECT_TRUE(file->GetDescriptionAndCompany(BesideProgram(L"version_no_texts.dll").c_str(), description.Put(),
                                             company.Put()));
  EXPECT_FALSE(description);
  EXPECT_FALSE(company);

  EXPECT_FALSE(file->GetDescriptionAndCompany(BesideProgram(L"version_no_translation.dll").c_str(), description.Put(),
                                              company.Put()));
  EXPECT_FALSE(description);

  TempFolder temp;
  EXPECT_FALSE(file->GetDescriptionAndCompany(temp.Write(L"plain.txt", "text").c_str(), description.Put(), nullptr));
}

TEST_F(UtilityComponents, ShortcutTargets) {
  ComInit com;
  VelPtr<IVelFile> file;
  ASSERT_EQ(CreateComponentAs(kClassVelFile, &file), S_OK);
  TempFolder temp;
  const std::wstring target = temp.Write(L"game.exe", "MZ");
  const std::wstring link = temp.File(L"\u6E38\u620F.lnk");
  ASSERT_EQ(CreateLinkFile(link.c_str(), target.c_str(), L"", nullptr, temp.Path().c_str()), 1);

  VelPtr<IVelString> resolved;
  ASSERT_TRUE(file->GetShortcutTarget(link.c_str(), resolved.Put()));
  EXPECT_EQ(_wcsicmp(Text(resolved.Get()).c_str(), target.c_str()), 0) << Text(resolved.Get());

  VelPtr<IVelString> product, feature, component;
  EXPECT_EQ(file->GetShortcutTargetEx(link.c_str(), resolved.Put(), product.Put(), feature.Put(), component.Put(), 0),
            kShortcutResolvedByShell);
  EXPECT_EQ(_wcsicmp(Text(resolved.Get()).c_str(), target.c_str()), 0);
  EXPECT_FALSE(product);

  // A plain link is no installer shortcut.
  EXPECT_EQ(file->GetShortcutTargetEx(link.c_str(), resolved.Put(), product.Put(), feature.Put(), component.Put(), 1),
            kShortcutNotResolved);
  EXPECT_FALSE(resolved);
  EXPECT_FALSE(product);

  const std::wstring missing = temp.File(L"missing.lnk");
  EXPECT_FALSE(file->GetShortcutTarget(missing.c_str(), resolved.Put()));
  EXPECT_FALSE(resolved);
  EXPECT_EQ(file->GetShortcutTargetEx(missing.c_str(), resolved.Put(), nullptr, nullptr, nullptr, 0),
            kShortcutNotResolved);
}

// ---- Form encoding ----

std::string Bytes(IVelBinaryBuffer* buffer) {
  return std::string(reinterpret_cast<const char*>(buffer->GetData()), buffer->GetSize());
}

TEST_F(UtilityComponents, FormEncoding) {
  VelPtr<IUrlParser> parser;
  ASSERT_EQ(CreateComponentAs(kClassUrlParser, &parser), S_OK);
  struct Row {
    std::string input;
    const char* encoded;
  } rows[] = {
      {"a b&c", "a+b%26c"},
      {"\xC4\xE3", "%C4%E3"},
      {"*-._~", "*-._%7E"},
      {"AZaz09/?=%+", "AZaz09%2F%3F%3D%25%2B"},
      {std::string("\x01\x7F\xFF", 3), "%01%7F%FF"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.encoded);
    VelPtr<IVelBinaryBuffer> out;
    ASSERT_TRUE(parser->Encode(reinterpret_cast<const uint8_t*>(row.input.data()), uint32_t(row.input.size()), out.Put()));
    EXPECT_EQ(Bytes(out.Get()), row.encoded);
    // Its zero bytes make it a text as well.
    EXPECT_STREQ(reinterpret_cast<const char*>(out->GetData()), row.encoded);
    ASSERT_TRUE(parser->EncodeA(row.input.c_str(), out.Put()));
    EXPECT_EQ(Bytes(out.Get()), row.encoded);
  }

  VelPtr<IVelBinaryBuffer> empty;
  ASSERT_TRUE(parser->Encode(nullptr, 0, empty.Put()));
  EXPECT_EQ(empty->GetSize(), 0u);
  ASSERT_NE(empty->GetData(), nullptr);
  EXPECT_EQ(empty->GetData()[0], 0);
  EXPECT_EQ(empty->GetData()[1], 0);
  ASSERT_TRUE(parser->EncodeW(L"", empty.Put()));
  EXPECT_EQ(empty->GetSize(), 0u);
}

TEST_F(UtilityComponents, FormEncodingOfWideTextUsesTheThreadCodePage) {
  VelPtr<IUrlParser> parser;
  ASSERT_EQ(CreateComponentAs(kClassUrlParser, &parser), S_OK);
  VelPtr<IVelBinaryBuffer> out;
  {
    ChineseThreadLocale chinese;
    ASSERT_TRUE(parser->EncodeW(L"\u4E2D\u56FD", out.Put()));  // 中国
    EXPECT_EQ(Bytes(out.Get()), "%D6%D0%B9%FA");
  }
  ASSERT_TRUE(parser->EncodeW(L"a b", out.Put()));
  EXPECT_EQ(Bytes(out.Get()), "a+b");
}

TEST_F(UtilityComponents, FormEncodingRefusalsLeaveTheOutPointer) {
  VelPtr<IUrlParser> parser;
  ASSERT_EQ(CreateComponentAs(kClassUrlParser, &parser), S_OK);
  IVelBinaryBuffer* const untouched = reinterpret_cast<IVelBinaryBuffer*>(0x1234);
  IVelBinaryBuffer* out = untouched;
  EXPECT_FALSE(parser->EncodeW(nullptr, &out));
  EXPECT_FALSE(parser->EncodeA(nullptr, &out));
  EXPECT_FALSE(parser->Encode(nullptr, 3, &out));
  EXPECT_EQ(out, untouched);
  EXPECT_FALSE(parser->EncodeA("abc", nullptr));
}

// ---- WOW64 ----

TEST_F(UtilityComponents, Wow64AnswersOfANativeProcess) {
  VelPtr<IWOW64> wow64;
  ASSERT_EQ(CreateComponentAs(kClassVelWOW64, &wow64), S_OK);
  // The 64-bit build is never WOW64; the answers hold for every later call.
  for (int call = 0; call < 2; ++call) {
    EXPECT_FALSE(wow64->IsWow64());
    void* old = reinterpret_cast<void*>(0x5);
    EXPECT_FALSE(wow64->DisableFsRedirection(&old));
    EXPECT_FALSE(wow64->DisableFsRedirection(nullptr));
    EXPECT_FALSE(wow64->RevertFsRedirection(old));
  }
}

// ---- Through the factory ----

TEST(UtilityFactory, EachIsOneSharedInstanceReleasedAtShutdown) {
  for (uint32_t id : {kClassWinVersion, kClassVelRegistry, kClassVelFile, kClassUrlParser, kClassVelWOW64}) {
    SCOPED_TRACE(id);
    ASSERT_EQ(CreateComponent(kComponentRegisterModules, nullptr), S_OK);
    VelPtr<IVelPlugin> first, second;
    ASSERT_EQ(CreateComponent(id, first.Put()), S_OK);
    ASSERT_EQ(CreateComponent(id, second.Put()), S_OK);
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(first->GetId(), id);
    const LONG held = first->GetRefCount();
    EXPECT_EQ(CreateComponent(kComponentReleaseShared, nullptr), S_OK);
    EXPECT_EQ(first->GetRefCount(), held - 1);  // the table's reference went
  }
}

}  // namespace
