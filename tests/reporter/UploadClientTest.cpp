// The multipart upload client against the local test server: the request on the wire,
// byte for byte, for dumps around the piece size and the 16 MiB limit; a long file part
// header in pieces; UTF-8 texts; the reply's status; connections that fail; TLS for
// https; and the piece machine when the dump changes under it.
#include <gtest/gtest.h>

#include "tests/fixtures/LocalTestServer.h"  // winsock2 before windows.h

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "reporter/HttpUploadFiles.h"
#include "tests/reporter/ReporterTestSupport.h"
#include "tests/shared/TempFolder.h"

using namespace ludorax;
using namespace reporter_test;
using ludorax::testing::CannedReply;
using ludorax::testing::LocalTestServer;
using ludorax::testing::RecordedRequest;

namespace {

constexpr size_t k16MiB = 16 * 1024 * 1024;

// The upload with its pieces recorded, a hook after each, and the piece machine reachable.
// A machine that would not end is cut off after far more pieces than any test needs.
class RecordingUpload : public CHttpUploadFiles {
 public:
  static constexpr size_t kPieceLimit = 1000;
  std::vector<std::string> pieces;
  std::function<void(size_t pieceCount)> afterPiece;
  bool cutOff = false;

  DWORD BodyLength() { return GetBodyLength(); }
  // Runs the piece machine to its end (or a bound no sound machine reaches).
  size_t DriveToEnd(size_t* calls) {
    BYTE buffer[1024];
    size_t total = 0;
    for (*calls = 0; *calls < 100000; ++*calls) {
      DWORD count = 0;
      const bool more = ReadBodyChunk(buffer, sizeof buffer, &count);
      total += count;
      if (!more) break;
    }
    return total;
  }

 protected:
  bool ReadBodyChunk(BYTE* buffer, DWORD capacity, DWORD* count) override {
    if (pieces.size() >= kPieceLimit) {
      cutOff = true;
      *count = 0;
      return false;
    }
    const bool more = CHttpUploadFiles::ReadBodyChunk(buffer, capacity, count);
    pieces.emplace_back(reinterpret_cast<const char*>(buffer), *count);
    if (afterPiece) afterPiece(pieces.size());
    return more;
  }
};

void ResizeFile(const std::wstring& path, long long size) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  LARGE_INTEGER at;
  at.QuadPart = size;
  ::SetFilePointerEx(file, at, nullptr, FILE_BEGIN);
  if (size == 0 || ::GetFileSize(file, nullptr) > size) {
    ::SetEndOfFile(file);
  } else {
    const std::string more(size_t(size - ::GetFileSize(file, nullptr)), 'x');
    ::SetFilePointer(file, 0, nullptr, FILE_END);
    DWORD written = 0;
    ::WriteFile(file, more.data(), DWORD(more.size()), &written, nullptr);
  }
  ::CloseHandle(file);
}

class UploadClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    CannedReply ok;
    ok.contentType = "text/plain";
    ok.body = "ok";
    server_.SetReply("/dump/upload", ok);
  }

  std::wstring Url() const { return server_.BaseUrlW() + L"/dump/upload"; }

  // The one upload request the server took.
  RecordedRequest OnlyUpload() {
    const auto uploads = server_.RequestsFor("/dump/upload");
    EXPECT_EQ(uploads.size(), 1u);
    return uploads.empty() ? RecordedRequest() : uploads[0];
  }

  LocalTestServer server_;
  TempFolder folder_;
};

TEST_F(UploadClientTest, SendsTheFilePartThenTheFieldsForEveryDumpSize) {
  struct Case {
    const char* name;
    long long size;  // -1: no file
    bool counted;
  } cases[] = {
      {"empty dump", 0, false},          {"one byte", 1, true},
      {"a piece less one", 1023, true},  {"one piece", 1024, true},
      {"a piece and one", 1025, true},   {"largest dump sent", k16MiB - 1, true},
      {"16 MiB is too large", k16MiB, false}, {"missing dump", -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_.ClearRequests();
    const std::wstring dump = folder_.File(L"a.dmp");
    ::DeleteFileW(dump.c_str());
    const std::string bytes = c.size < 0 ? std::string() : PatternBytes(size_t(c.size));
    if (c.size >= 0) {
      ASSERT_TRUE(WriteBytes(dump, bytes));
    }

    CHttpUploadFiles upload;
    EXPECT_EQ(upload.Upload({{L"reason", L"3003"}}, dump, L"file", Url()), 1);

    const RecordedRequest request = OnlyUpload();
    const std::string fields = FieldsBlock({{"reason", "3003"}});
    const std::string expected = c.counted ? FilePartHeader("file", "a.dmp") + bytes + fields : fields;
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/dump/upload");
    EXPECT_EQ(request.version, "HTTP/1.1");
    EXPECT_EQ(request.Header("Content-Type"), kContentType);
    EXPECT_EQ(request.Header("Content-Length"), std::to_string(expected.size()));
    EXPECT_EQ(expected.size(), c.counted ? 276 + size_t(c.size) : 135u);
    EXPECT_TRUE(request.body == expected) << "body of " << request.body.size() << " bytes, " << expected.size()
                                          << " expected";
  }
}

TEST_F(UploadClientTest, NamesTheFileByItsBaseName) {
  struct Case {
    const wchar_t* path;
    const wchar_t* baseName;
  } cases[] = {
      {L"D:\\dumps/a.dmp", L"dumps/a.dmp"},
      {L"dumps/a.dmp", L"a.dmp"},
      {L"a.dmp", L"a.dmp"},
      {L"C:\\x\\y\\b.dmp", L"b.dmp"},
      {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(UploadBaseName(c.path), c.baseName) << c.path;
}

TEST_F(UploadClientTest, LongHeaderGoesOutInPiecesAndTheFileStartsAFreshOne) {
  const std::wstring dump = folder_.Write(L"long.dmp", PatternBytes(10));
  const std::wstring fieldName(1100, L'f');
  RecordingUpload upload;
  EXPECT_EQ(upload.Upload({{L"reason", L"7"}}, dump, fieldName, Url()), 1);

  const std::string header = FilePartHeader(WideToUtf8(fieldName), "long.dmp");
  ASSERT_GT(header.size(), 1024u);
  ASSERT_EQ(upload.pieces.size(), 3u);
  EXPECT_EQ(upload.pieces[0], header.substr(0, 1024));
  EXPECT_EQ(upload.pieces[1], header.substr(1024));
  EXPECT_EQ(upload.pieces[2], PatternBytes(10));
  EXPECT_TRUE(OnlyUpload().body == header + PatternBytes(10) + FieldsBlock({{"reason", "7"}}));
}

TEST_F(UploadClientTest, TextsGoOutAsUtf8) {
  const std::wstring dump = folder_.Write(L"转储.dmp", "MDMP");
  CHttpUploadFiles upload;
  EXPECT_EQ(upload.Upload({{L"原因", L"崩溃了"}, {L"reason", L""}}, dump, L"文件", Url()), 1);
  EXPECT_TRUE(OnlyUpload().body == FilePartHeader(WideToUtf8(L"文件"), WideToUtf8(L"转储.dmp")) + "MDMP" +
                                       FieldsBlock({{WideToUtf8(L"原因"), WideToUtf8(L"崩溃了")}, {"reason", ""}}));
}

TEST_F(UploadClientTest, OnlyASuccessStatusCountsAndTheReplyIsNotKept) {
  struct Case {
    const char* name;
    int status;
    size_t replyBytes;
    int result;
  } cases[] = {
      {"server error", 500, 20, 0},
      {"not found", 404, 0, 0},
      {"empty success", 200, 0, 1},
      {"long success reply", 200, 100000, 1},
  };
  const std::wstring dump = folder_.Write(L"s.dmp", PatternBytes(100));
  for (const Case& c : cases) {
    CannedReply reply;
    reply.status = c.status;
    reply.contentType = "text/plain";
    reply.body = std::string(c.replyBytes, 'r');
    server_.SetReply("/dump/upload", reply);
    CHttpUploadFiles upload;
    EXPECT_EQ(upload.Upload({{L"reason", L"1"}}, dump, L"file", Url()), c.result) << c.name;
  }
}

TEST_F(UploadClientTest, FailsWithoutAServerToTakeIt) {
  // A port that was free a moment ago: nobody listens there.
  SOCKET probe = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  ::closesocket(probe);
  const std::wstring closedPort = L"http://127.0.0.1:" + std::to_wstring(ntohs(address.sin_port)) + L"/dump/upload";

  const std::wstring dump = folder_.Write(L"f.dmp", PatternBytes(100));
  for (const std::wstring& url : {closedPort, std::wstring(L"ftp://127.0.0.1/dump/upload"),
                                  std::wstring(L"not a url"), std::wstring()}) {
    CHttpUploadFiles upload;
    EXPECT_EQ(upload.Upload({{L"reason", L"1"}}, dump, L"file", url), 0) << WideToUtf8(url);
  }
}

// A listener that takes one connection, keeps its first byte and closes it.
class FirstByteListener {
 public:
  FirstByteListener() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(socket_, 1);
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
      fd_set set;
      FD_ZERO(&set);
      FD_SET(socket_, &set);
      timeval wait{10, 0};
      if (::select(0, &set, nullptr, nullptr, &wait) != 1) return;
      SOCKET peer = ::accept(socket_, nullptr, nullptr);
      char first = 0;
      if (::recv(peer, &first, 1, 0) == 1) firstByte_ = static_cast<unsigned char>(first);
      ::closesocket(peer);
    });
  }
  ~FirstByteListener() {
    thread_.join();
    ::closesocket(socket_);
  }
  unsigned short Port() const { return port_; }
  int FirstByte() {
    thread_.join();
    thread_ = std::thread([] {});
    return firstByte_;
  }

 private:
  SOCKET socket_;
  unsigned short port_ = 0;
  std::atomic<int> firstByte_{-1};
  std::thread thread_;
};

TEST_F(UploadClientTest, HttpsGoesOverTls) {
  FirstByteListener listener;
  const std::wstring dump = folder_.Write(L"t.dmp", PatternBytes(100));
  CHttpUploadFiles upload;
  EXPECT_EQ(upload.Upload({{L"reason", L"1"}}, dump, L"file",
                          L"https://127.0.0.1:" + std::to_wstring(listener.Port()) + L"/dump/upload"),
            0);
  EXPECT_EQ(listener.FirstByte(), 0x16) << "a TLS handshake record, never a plain \"POST\"";
}

TEST_F(UploadClientTest, DumpThatChangesUnderThePiecesFailsWithinContentLength) {
  struct Case {
    const char* name;
    long long newSize;
  } cases[] = {
      {"truncated", 1500},
      {"emptied", 0},
      {"grown", 8000},
  };
  constexpr size_t kDumpBytes = 3000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring dump = folder_.Write(L"c.dmp", PatternBytes(kDumpBytes));
    // Driven directly: the file changes after its first piece (the header is piece 1).
    RecordingUpload direct;
    EXPECT_EQ(direct.Upload({{L"reason", L"1"}}, dump, L"file", L"not a url"), 0);
    direct.afterPiece = [&](size_t n) {
      if (n == 2) ResizeFile(dump, c.newSize);
    };
    const DWORD announced = direct.BodyLength();
    size_t calls = 0;
    const size_t produced = direct.DriveToEnd(&calls);
    EXPECT_LT(calls, 10u) << "the machine ends";
    EXPECT_LT(produced, announced) << "an incomplete body, never past Content-Length";
    EXPECT_EQ(direct.BodyLength(), announced) << "the size is fixed once";

    // Through the server: the upload fails.
    ASSERT_TRUE(WriteBytes(dump, PatternBytes(kDumpBytes)));
    server_.ClearRequests();
    RecordingUpload sent;
    sent.afterPiece = [&](size_t n) {
      if (n == 2) ResizeFile(dump, c.newSize);
    };
    // A body shorter than announced would leave both ends waiting: stopping the server
    // breaks the wait, so such a fault fails here instead of hanging.
    auto sending = std::async(std::launch::async, [&] { return sent.Upload({{L"reason", L"1"}}, dump, L"file", Url()); });
    if (sending.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
      ADD_FAILURE() << "the upload does not end";
      server_.Stop();
      sending.wait();
      return;
    }
    EXPECT_EQ(sending.get(), 0);
    EXPECT_FALSE(sent.cutOff) << "the machine ends";
    EXPECT_TRUE(server_.RequestsFor("/dump/upload").empty());
  }
}

}  // namespace
