// The URL download component against the local test server, on this thread's message loop,
// and its completion callback that posts a thread message.
#include "tests/fixtures/LocalTestServer.h"  // winsock2.h before windows.h

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "component/ComponentFactory.h"
#include "component/IUrlMoniker.h"
#include "component/ThreadMessageAsyncResult.h"
#include "component/UrlMoniker.h"
#include "component/VelBinaryBuffer.h"
#include "shared/Holders.h"
#include "shared/TextHelpers.h"

using namespace ludorax;
using namespace ludorax::testing;

namespace {

constexpr UINT kDownloadDone = WM_APP + 40;
constexpr DWORD kWaitMs = 15000;

// Dispatches this thread's messages until `ms` have passed, counting the completions.
int PumpFor(DWORD ms) {
  int completions = 0;
  const ULONGLONG end = ::GetTickCount64() + ms;
  for (;;) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!msg.hwnd && msg.message == kDownloadDone) {
        ++completions;
        continue;
      }
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    const ULONGLONG now = ::GetTickCount64();
    if (now >= end) return completions;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
  }
}

// Dispatches until the first completion arrives; its wParam, or 0 on time-out.
WPARAM PumpUntilDone(DWORD timeoutMs = kWaitMs) {
  const ULONGLONG end = ::GetTickCount64() + timeoutMs;
  for (;;) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!msg.hwnd && msg.message == kDownloadDone) return msg.wParam;
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    const ULONGLONG now = ::GetTickCount64();
    if (now >= end) return 0;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
  }
}

VelPtr<IVelAsyncResult> Completion(uint32_t tag = 1) {
  VelPtr<IVelAsyncResult> result;
  EXPECT_EQ(CThreadMessageAsyncResult::Make(::GetCurrentThreadId(), kDownloadDone, tag, 0, result.Put()), S_OK);
  return result;
}

std::string Body(IUrlMoniker* moniker) {
  const uint8_t* data = moniker->GetData();
  return data ? std::string(reinterpret_cast<const char*>(data), moniker->GetDataSize()) : std::string();
}

// Bytes of every value, zeros included.
std::string BinaryBody(size_t size) {
  std::string body(size, '\0');
  for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
  return body;
}

class UrlMonikerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(com_.Result()));
    ASSERT_EQ(CreateComponent(kComponentRegisterModules, nullptr), S_OK);
    ASSERT_TRUE(server_.Start());
  }
  void TearDown() override {
    server_.Stop();
    EXPECT_EQ(CreateComponent(kComponentReleaseShared, nullptr), S_OK);
  }

  // Paths of this process alone, so that nothing comes from an earlier run's cache.
  std::string Path(const char* name) const { return std::string("/") + name + "-" + std::to_string(::GetCurrentProcessId()); }
  std::wstring Url(const char* name) const {
    const std::string path = Path(name);
    return server_.BaseUrlW() + std::wstring(path.begin(), path.end());
  }
  void Reply(const char* name, CannedReply reply) { server_.SetReply(Path(name), std::move(reply)); }

  static VelPtr<IUrlMoniker> NewMoniker() {
    VelPtr<IUrlMoniker> moniker;
    EXPECT_EQ(CreateComponentAs(kClassUrlMoniker, &moniker), S_OK);
    return moniker;
  }
  // Starts the download and waits for its completion.
  static void DownloadAndWait(IUrlMoniker* moniker, const std::wstring& url, const std::string& data = {}) {
    VelPtr<IVelAsyncResult> done = Completion();
    const HRESULT hr = moniker->Download(url.c_str(), reinterpret_cast<const uint8_t*>(data.data()),
                                         static_cast<uint32_t>(data.size()), done.Get());
    ASSERT_TRUE(SUCCEEDED(hr)) << std::hex << hr;
    ASSERT_NE(PumpUntilDone(), 0u);
  }

  ComInit com_;
  LocalTestServer server_;
};

TEST_F(UrlMonikerTest, GetsTheBodyByteForByte) {
  CannedReply whole;
  whole.contentType = "application/octet-stream";
  whole.body = BinaryBody(5000);
  Reply("whole", whole);
  CannedReply stepped;
  stepped.contentType = "application/octet-stream";
  stepped.body = BinaryBody(1000);
  stepped.stepBytes = 100;
  stepped.stepPauseMs = 100;
  Reply("stepped", stepped);
  CannedReply empty;
  Reply("empty", empty);

  // One object for all three: each download discards the one before.
  VelPtr<IUrlMoniker> moniker = NewMoniker();
  EXPECT_EQ(moniker->GetState(), kUrlMonikerIdle);
  for (const auto& [name, body] : {std::pair{"whole", whole.body}, std::pair{"stepped", stepped.body}}) {
    SCOPED_TRACE(name);
    DownloadAndWait(moniker.Get(), Url(name));
    EXPECT_EQ(moniker->GetState(), kUrlMonikerDone);
    ASSERT_EQ(moniker->GetDataSize(), body.size());
    EXPECT_TRUE(Body(moniker.Get()) == body);
    EXPECT_EQ(moniker->GetData()[body.size()], 0);  // a zero follows the data
  }

  DownloadAndWait(moniker.Get(), Url("empty"));
  EXPECT_EQ(moniker->GetState(), kUrlMonikerDone);
  EXPECT_EQ(moniker->GetDataSize(), 0u);
  EXPECT_EQ(moniker->GetData(), nullptr);
  EXPECT_EQ(moniker->Abort(), E_INVALIDARG);  // the transfer has stopped
}

TEST_F(UrlMonikerTest, PostsFormDataAndSendsEmptyDataAsAGet) {
  CannedReply ok;
  ok.body = "{}";
  Reply("form", ok);
  VelPtr<IUrlMoniker> moniker = NewMoniker();

  DownloadAndWait(moniker.Get(), Url("form"), "a=1&b=%E4");
  ASSERT_EQ(server_.RequestsFor(Path("form")).size(), 1u);
  const RecordedRequest post = server_.RequestsFor(Path("form"))[0];
  EXPECT_EQ(post.method, "POST");
  EXPECT_EQ(post.body, "a=1&b=%E4");
  EXPECT_EQ(post.Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(Body(moniker.Get()), "{}");

  server_.ClearRequests();
  VelPtr<IVelAsyncResult> done = Completion();
  ASSERT_TRUE(SUCCEEDED(moniker->Download(Url("form").c_str(), reinterpret_cast<const uint8_t*>("x"), 0, done.Get())));
  ASSERT_NE(PumpUntilDone(), 0u);
  ASSERT_EQ(server_.RequestsFor(Path("form")).size(), 1u);
  const RecordedRequest get = server_.RequestsFor(Path("form"))[0];
  EXPECT_EQ(get.method, "GET");
  EXPECT_EQ(get.Header("Content-Type"), "");
  EXPECT_EQ(moniker->GetState(), kUrlMonikerDone);
}

TEST_F(UrlMonikerTest, FailuresEndInStateTwoWithOneCallback) {
  CannedReply missing;
  missing.status = 404;
  missing.contentType = "text/html";
  missing.body = "<html>not here</html>";
  Reply("missing", missing);
  CannedReply broken = missing;
  broken.status = 500;
  Reply("broken", broken);
  LocalTestServer closed;
  ASSERT_TRUE(closed.Start());
  const std::wstring closedUrl = closed.BaseUrlW() + L"/nothing";
  closed.Stop();

  for (const std::wstring& url : {Url("missing"), Url("broken"), closedUrl}) {
    SCOPED_TRACE(WideToUtf8(url));
    VelPtr<IUrlMoniker> moniker = NewMoniker();
    VelPtr<IVelAsyncResult> done = Completion();
    const HRESULT hr = moniker->Download(url.c_str(), nullptr, 0, done.Get());
    if (SUCCEEDED(hr)) {
      ASSERT_NE(PumpUntilDone(), 0u);
    }
    EXPECT_EQ(PumpFor(300), 0);  // no second call
    EXPECT_EQ(moniker->GetState(), kUrlMonikerFailed);
    EXPECT_EQ(moniker->GetDataSize(), 0u);
    EXPECT_EQ(moniker->GetData(), nullptr);
  }
}

TEST_F(UrlMonikerTest, AbortAndARunningDownload) {
  CannedReply slow;
  slow.body = "late";
  slow.delayMs = 3000;
  Reply("slow", slow);
  CannedReply quick;
  quick.body = "quick";
  Reply("quick", quick);

  VelPtr<IUrlMoniker> moniker = NewMoniker();
  EXPECT_EQ(moniker->Abort(), E_INVALIDARG);  // nothing started

  VelPtr<IVelAsyncResult> first = Completion(1);
  ASSERT_TRUE(SUCCEEDED(moniker->Download(Url("slow").c_str(), nullptr, 0, first.Get())));
  EXPECT_EQ(moniker->GetState(), kUrlMonikerDownloading);
  EXPECT_EQ(moniker->GetData(), nullptr);
  // A second start while it runs only takes over the callback.
  VelPtr<IVelAsyncResult> second = Completion(2);
  EXPECT_EQ(moniker->Download(Url("quick").c_str(), nullptr, 0, second.Get()), E_FAIL);

  for (int i = 0; i < 100 && server_.RequestsFor(Path("slow")).empty(); ++i) PumpFor(50);
  ASSERT_EQ(server_.RequestsFor(Path("slow")).size(), 1u);
  EXPECT_EQ(moniker->GetState(), kUrlMonikerDownloading);
  EXPECT_EQ(moniker->GetData(), nullptr);
  EXPECT_TRUE(SUCCEEDED(moniker->Abort()));
  EXPECT_EQ(PumpUntilDone(), 2u);
  EXPECT_EQ(moniker->GetState(), kUrlMonikerFailed);
  EXPECT_EQ(moniker->GetData(), nullptr);
  EXPECT_EQ(server_.RequestsFor(Path("quick")).size(), 0u);

  // The object downloads again once its first transfer has ended.
  DownloadAndWait(moniker.Get(), Url("quick"));
  EXPECT_EQ(moniker->GetState(), kUrlMonikerDone);
  EXPECT_EQ(Body(moniker.Get()), "quick");
}

TEST_F(UrlMonikerTest, AStartThatFailsLeavesTheObjectUsable) {
  CannedReply quick;
  quick.body = "after";
  Reply("after", quick);
  for (const wchar_t* url : {L"", L"not a url"}) {
    SCOPED_TRACE(::testing::Message() << "url " << std::wstring(url).size());
    VelPtr<IUrlMoniker> moniker = NewMoniker();
    VelPtr<IVelAsyncResult> done = Completion();
    const HRESULT hr = moniker->Download(url, nullptr, 0, done.Get());
    EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
    EXPECT_LE(PumpFor(300), 1);
    const uint32_t state = moniker->GetState();
    EXPECT_TRUE(state == kUrlMonikerIdle || state == kUrlMonikerFailed) << state;
    DownloadAndWait(moniker.Get(), Url("after"));
    EXPECT_EQ(moniker->GetState(), kUrlMonikerDone);
    EXPECT_EQ(Body(moniker.Get()), "after");
  }
}

// ---- The service's side, called directly ----

CUrlMoniker* Implementation(IUrlMoniker* moniker) { return static_cast<CUrlMoniker*>(moniker); }

TEST_F(UrlMonikerTest, AuthenticationHasAnOwnerOnlyBeforeTheFirstStop) {
  ResetFirstDownloadStopForTest();
  VelPtr<IUrlMoniker> moniker = NewMoniker();
  ComPtr<IAuthenticate> authenticate;
  ASSERT_EQ(static_cast<IBindStatusCallback*>(Implementation(moniker.Get()))
                ->QueryInterface(IID_IAuthenticate, authenticate.PutVoid()),
            S_OK);
  wchar_t garbage[] = L"x";
  HWND window = reinterpret_cast<HWND>(0x1);
  LPWSTR user = garbage, password = garbage;
  EXPECT_EQ(authenticate->Authenticate(&window, &user, &password), S_OK);
  EXPECT_NE(window, nullptr);
  EXPECT_NE(window, reinterpret_cast<HWND>(0x1));
  EXPECT_EQ(user, nullptr);
  EXPECT_EQ(password, nullptr);

  CannedReply ok;
  Reply("first", ok);
  DownloadAndWait(moniker.Get(), Url("first"));
  window = reinterpret_cast<HWND>(0x1);
  user = password = garbage;
  EXPECT_EQ(authenticate->Authenticate(&window, &user, &password), S_OK);
  EXPECT_EQ(window, nullptr);
  EXPECT_EQ(user, nullptr);
  EXPECT_EQ(password, nullptr);
}

// A stream that gives its bytes in the steps a test queues: each step is read until it is
// used up, then E_PENDING until the next, and S_FALSE after the last.
class SteppedStream final : public IStream {
 public:
  std::deque<std::string> steps;
  bool finished = false;
  std::vector<ULONG> asked;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (::IsEqualIID(iid, IID_IUnknown) || ::IsEqualIID(iid, IID_IStream) || ::IsEqualIID(iid, IID_ISequentialStream)) {
      *out = this;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG size, ULONG* read) override {
    asked.push_back(size);
    *read = 0;
    if (steps.empty()) return finished ? S_FALSE : E_PENDING;
    std::string& step = steps.front();
    const ULONG n = std::min<ULONG>(size, ULONG(step.size()));
    std::memcpy(buffer, step.data(), n);
    step.erase(0, n);
    *read = n;
    if (step.empty()) steps.pop_front();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }
};

TEST_F(UrlMonikerTest, DataArrivingInStepsIsReadWhole) {
  VelPtr<IUrlMoniker> moniker = NewMoniker();
  IBindStatusCallback* callback = Implementation(moniker.Get());
  SteppedStream stream;
  STGMEDIUM medium{};
  medium.tymed = TYMED_ISTREAM;
  medium.pstm = &stream;
  FORMATETC format{};

  // 5000 bytes announced at once: one read of that size, then the stream waits for more.
  stream.steps = {BinaryBody(5000)};
  EXPECT_EQ(callback->OnDataAvailable(BSCF_FIRSTDATANOTIFICATION, 5000, &format, &medium), S_OK);
  EXPECT_EQ(stream.asked.front(), 5000u);
  // Then 100 bytes at a time: never a read under 4096 bytes.
  for (DWORD announced = 5100; announced <= 5300; announced += 100) {
    stream.steps = {std::string(100, 'x')};
    EXPECT_EQ(callback->OnDataAvailable(BSCF_INTERMEDIATEDATANOTIFICATION, announced, &format, &medium), S_OK);
  }
  stream.finished = true;
  EXPECT_EQ(callback->OnDataAvailable(BSCF_LASTDATANOTIFICATION, 5300, &format, &medium), S_OK);
  for (ULONG asked : stream.asked) EXPECT_GE(asked, 4096u);
  EXPECT_EQ(callback->OnStopBinding(S_OK, nullptr), S_OK);
  EXPECT_EQ(moniker->GetState(), kUrlMonikerDone);
  EXPECT_TRUE(Body(moniker.Get()) == BinaryBody(5000) + std::string(300, 'x'));
}

TEST(ThreadMessageAsyncResult, PostsItsMessageAndKeepsItsObject) {
  VelPtr<IVelAsyncResult> result;
  ASSERT_EQ(CThreadMessageAsyncResult::Make(::GetCurrentThreadId(), kDownloadDone, 0xABCD1234, 0x5678, result.Put()),
            S_OK);
  EXPECT_EQ(result->GetId(), uint32_t{kClassThreadMessageAsyncResult});
  EXPECT_EQ(result->GetStatus(), 0u);

  VelPtr<IVelPlugin> object;
  ASSERT_EQ(CVelBinaryBuffer::Create(object.Put()), S_OK);
  EXPECT_EQ(result->Complete(E_ABORT, object.Get()), S_OK);
  EXPECT_EQ(object->GetRefCount(), 2);
  EXPECT_EQ(result->Complete(E_ABORT, object.Get()), S_OK);  // the same object is held once
  EXPECT_EQ(object->GetRefCount(), 2);

  int posted = 0;
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, kDownloadDone, kDownloadDone, PM_REMOVE)) {
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_EQ(msg.wParam, WPARAM{0xABCD1234});
    EXPECT_EQ(msg.lParam, LPARAM{0x5678});
    ++posted;
  }
  EXPECT_EQ(posted, 2);

  VelPtr<IVelPlugin> got;
  EXPECT_EQ(result->GetResult(got.Put()), E_ABORT);
  EXPECT_EQ(got.Get(), object.Get());
  EXPECT_EQ(result->GetResult(nullptr), E_ABORT);
  got.Reset();
  EXPECT_EQ(object->GetRefCount(), 2);
  result.Reset();  // the last reference lets the object go
  EXPECT_EQ(object->GetRefCount(), 1);
}

}  // namespace
