// The main window's update check: the reply (through the request worker, as it arrives)
// hands the package's download to the download service with its arguments, or opens the
// update and plug-in window now or after the next login; the download's end keeps the
// package for the next start only when its bytes match its name. From end to end, the
// package comes through the program's downloads facade and a manager on the program's task
// runner with the real engine beside this program (Wendrick.dll) from the local server.
#include "tests/shell/MainWindowFixture.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <fstream>

#include "DownloadFlowSupport.h"
#include "WorkFlowTestWindow.h"
#include "component/DownloadConstants.h"
#include "component/DownloadEngine.h"
#include "shared/Md5.h"
#include "shell/DownloadManager.h"
#include "shell/PendingUpdate.h"
#include "shell/UpdateOffer.h"
#include "shell/UpdatePackageDownloads.h"

namespace ludorax {
namespace {

constexpr char kGoodHash[] = "00112233445566778899aabbccddeeff";
constexpr char kAnyPackageUrl[] = "http://127.0.0.1/p.exe";

// Download workflows come back through the first window that calls their hook, for the
// whole process: a window of the test program's own, made before the first main window
// (each test's main window goes with its test).
class WorkFlowDispatchFirst : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_NE(testing::WorkFlowTestWindow(), nullptr); }
};
const auto* const g_workFlowDispatch = ::testing::AddGlobalTestEnvironment(new WorkFlowDispatchFirst);

class RecordingDownloads : public IPackageDownloads {
 public:
  struct Task {
    uint32_t category, size;
    std::wstring url, fileName, targetPath, expectedMd5;
    bool notePassed, persist;
    HWND window;
    UINT message;
    WPARAM wParam;
    std::wstring postedPath;
  };
  uint32_t AddTask(uint32_t category, uint32_t size, const std::wstring& url, const std::wstring& fileName,
                   const std::wstring& targetPath, const std::wstring& expectedMd5, const wchar_t* note, bool persist,
                   HWND window, UINT message, WPARAM wParam, const std::wstring& postedPath) override {
    tasks.push_back({category, size, url, fileName, targetPath, expectedMd5, note != nullptr, persist, window, message,
                     wParam, postedPath});
    return static_cast<uint32_t>(tasks.size());
  }
  std::vector<Task> tasks;
};

class UpdateCheckTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    before_ = SetPackageDownloads(&downloads_);
  }
  void TearDown() override {
    SetPackageDownloads(before_);
    CSetupConf* settings = CSetupConf::GetInstance();
    settings->SetValue(kSetupUpdate, L"");
    settings->Save();
    MainWindowTest::TearDown();
  }

  // The reply as the request worker delivers it; the messages it led to, handled.
  std::vector<UINT> DeliverUpdateReply(const std::string& body) {
    CannedReply reply;
    reply.body = body;
    Server().SetReply("/api/update", reply);
    const std::string url = Server().BaseUrl() + "/api/update";
    HttpRequestMgr::GetInstance().Post(
        std::make_unique<HttpParam>(kHttpGet, url.c_str(), "", hwnd_, WM_HTTP_UPDATE_CHECK));
    // The one worker answers requests in order and hands each reply to its window before
    // the next: once a request posted after this one has its answer, the window has handled
    // the reply (under load it came later than any fixed wait).
    auto handled = std::make_shared<std::atomic<bool>>(false);
    HttpRequestMgr::GetInstance().Post(std::make_unique<HttpParam>(
        (Server().BaseUrl() + "/after-update").c_str(), [handled](IHttpParam*, bool, const char*) -> LRESULT {
          *handled = true;
          return 0;
        }));
    std::vector<UINT> posted = PumpRecording(hwnd_, [handled](const std::vector<UINT>&) { return handled->load(); }, 10000);
    EXPECT_TRUE(handled->load()) << "the update reply was never handled";
    // What the reply led the window to post to itself.
    for (UINT id : PumpRecording(hwnd_, [](const std::vector<UINT>&) { return false; }, 200)) posted.push_back(id);
    return posted;
  }

  static std::string Reply(const std::string& type, const std::string& hash, const std::string& url = kAnyPackageUrl) {
    return R"({"code":1,"data":{"download":")" + url + R"(","file_hash":")" + hash +
           R"(","upgrade_type":")" + type + R"("}})";
  }

  RecordingDownloads downloads_;
  IPackageDownloads* before_ = nullptr;
};

TEST_F(UpdateCheckTest, AGoodHashAddsThePackageDownloadAndNothingElseDoes) {
  struct Row {
    const char* name;
    std::string hash;
    size_t tasks;
  } rows[] = {
      {"good", kGoodHash, 1}, {"empty", "", 0}, {"short", std::string(kGoodHash).substr(2), 0},
      {"not hex", "00112233445566778899aabbccddeeXX", 0}, {"a path", "..\\..\\evil", 0},
  };
  for (const Row& row : rows) {
    downloads_.tasks.clear();
    DeliverUpdateReply(Reply("1", row.hash));
    EXPECT_EQ(row.tasks, downloads_.tasks.size()) << row.name;
  }
  DeliverUpdateReply(Reply("1", kGoodHash));
  ASSERT_EQ(1u, downloads_.tasks.size());
  const RecordingDownloads::Task& task = downloads_.tasks[0];
  const std::wstring hash = Utf8ToWide(kGoodHash);
  const std::wstring path = CSetupConf::GetInstance()->GetDataDir() + L"\\" + hash + L".exe";
  EXPECT_EQ(0u, task.category);
  EXPECT_EQ(0u, task.size);
  EXPECT_EQ(Utf8ToWide(kAnyPackageUrl), task.url);
  EXPECT_EQ(hash, task.fileName);
  EXPECT_EQ(path, task.targetPath);
  EXPECT_EQ(hash, task.expectedMd5);
  EXPECT_FALSE(task.notePassed);
  EXPECT_FALSE(task.persist);
  EXPECT_EQ(hwnd_, task.window);
  EXPECT_EQ(WM_UPDATE_DOWNLOADED, task.message);
  EXPECT_EQ(0u, task.wParam);
  EXPECT_EQ(path, task.postedPath);
}

TEST_F(UpdateCheckTest, ThePluginWindowOpensNowOrAfterTheNextLogin) {
  LogIn();
  PumpFor(100);
  EXPECT_TRUE(Contains(DeliverUpdateReply(Reply("2", "")), WM_SHOW_PLUGIN));

  Session().Logout();
  EXPECT_FALSE(Contains(DeliverUpdateReply(Reply("2", "")), WM_SHOW_PLUGIN));
  EXPECT_TRUE(downloads_.tasks.empty());
  LogIn();
  const auto seen = PumpRecording(
      hwnd_, [](const std::vector<UINT>& ids) { return Contains(ids, WM_SHOW_PLUGIN); }, 5000);
  EXPECT_TRUE(Contains(seen, WM_LOGIN_CHANGED));
  EXPECT_TRUE(Contains(seen, WM_SHOW_PLUGIN));
  // Once.
  Session().Logout();
  LogIn();
  EXPECT_FALSE(Contains(PumpRecording(hwnd_, [](const std::vector<UINT>&) { return false; }, 300), WM_SHOW_PLUGIN));
}

// A download that ended any other way than with the named bytes does not replace the
// package that waits for the next start.
TEST_F(UpdateCheckTest, OnlyAPackageWhoseBytesMatchItsNameIsKeptForTheNextStart) {
  const std::wstring folder = CSetupConf::GetInstance()->GetDataDir();
  const std::string bytes = "the update installer";
  char hex[kMd5HexBufferSize] = {};
  ASSERT_EQ(0, Md5OfBuffer(bytes.data(), bytes.size(), hex));
  const std::wstring good = folder + L"\\" + ToLowerCopy(Utf8ToWide(hex)) + L".exe";
  const std::wstring tampered = folder + L"\\" + std::wstring(32, L'0') + L".exe";
  for (const std::wstring& file : {good, tampered}) std::ofstream(std::filesystem::path(file), std::ios::binary) << bytes;
  auto post = [this](const std::wstring& path) {
    auto copy = std::make_unique<wchar_t[]>(path.size() + 1);
    std::copy(path.begin(), path.end(), copy.get());
    ASSERT_TRUE(PostPayload(hwnd_, WM_UPDATE_DOWNLOADED, 0, std::move(copy)));
    PumpFor(50);
  };
  CSetupConf* settings = CSetupConf::GetInstance();
  post(good);
  EXPECT_EQ(good, settings->GetValue(kSetupUpdate));
  post(tampered);
  post(folder + L"\\" + std::wstring(32, L'1') + L".exe");  // failed: no file
  EXPECT_EQ(good, settings->GetValue(kSetupUpdate));
  ::DeleteFileW(good.c_str());
  ::DeleteFileW(tampered.c_str());
}

void FailOnEngineAlert(const wchar_t*, const wchar_t*, UINT) { ADD_FAILURE() << "the download engine could not be loaded"; }

// The program's package downloads over a facade of the test's own.
class UpdateDownloadTest : public UpdateCheckTest {
 protected:
  static void SetUpTestSuite() {
    UpdateCheckTest::SetUpTestSuite();
    SetEngineLoadAlert(&FailOnEngineAlert);
  }
  void SetUp() override {
    UpdateCheckTest::SetUp();
    ASSERT_TRUE(FileExists(GetModulePath(0) + L"\\" + kDownloadEngineFileName));
    ASSERT_TRUE(facade_.InitWith(VelPtr<IDownloadMgr2>::Share(flow_.Manager()), flow_.bench.ini,
                                 *CSetupConf::GetInstance()));
    SetPackageDownloads(&packages_);
  }
  void TearDown() override {
    facade_.Shutdown();
    UpdateCheckTest::TearDown();
  }

  testing::FlowBench flow_;
  DownloadManager facade_;  // shut down before the manager goes
  UpdatePackageDownloads packages_{facade_};
};

TEST_F(UpdateDownloadTest, AnOfferedPackageIsFetchedAndKeptOnlyWhenItsBytesMatchItsName) {
  const std::string installer = "MZ the next installer";
  struct Row {
    const char* name;
    const char* served;  // null: the server has no such file
    std::string namedAfter;
    bool kept;
  } rows[] = {
      {"its own bytes", installer.c_str(), installer, true},
      {"another file's bytes", installer.c_str(), "MZ another installer", false},
      {"missing on the server", nullptr, "MZ a withdrawn installer", false},
  };
  CSetupConf* settings = CSetupConf::GetInstance();
  const std::wstring folder = settings->GetDataDir();
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    settings->SetValue(kSetupUpdate, L"");
    const std::string path = "/files/update" + std::to_string(++n) + ".exe";
    if (row.served) {
      CannedReply file;
      file.contentType = "application/octet-stream";
      file.body = row.served;
      Server().SetReply(path, file);
    }
    const std::wstring hash = testing::Md5Of(row.namedAfter);
    const std::wstring package = folder + L"\\" + hash + L".exe";
    ::DeleteFileW(package.c_str());

    const bool told = Contains(DeliverUpdateReply(Reply("1", WideToUtf8(hash), Server().BaseUrl() + path)),
                               WM_UPDATE_DOWNLOADED) ||
                      Contains(PumpRecording(
                                   hwnd_, [](const std::vector<UINT>& ids) { return Contains(ids, WM_UPDATE_DOWNLOADED); },
                                   30000),
                               WM_UPDATE_DOWNLOADED);
    ASSERT_TRUE(told);
    EXPECT_EQ(1u, Server().RequestsFor(path).size());
    if (row.kept) {
      EXPECT_EQ(package, settings->GetValue(kSetupUpdate));
      EXPECT_TRUE(IsVerifiedUpdatePackage(package, folder));
      EXPECT_EQ(installer, testing::Contents(package));
    } else {
      EXPECT_EQ(L"", settings->GetValue(kSetupUpdate));
      for (const wchar_t* suffix : {L"", L".!downing", L".!downing.cfg"})
        EXPECT_FALSE(FileExists(package + suffix)) << suffix;
    }
    ::DeleteFileW(package.c_str());
  }
}

}  // namespace
}  // namespace ludorax
