#include "tests/reporter/ReporterTestSupport.h"

#include <fstream>
#include <iterator>

namespace reporter_test {

std::string PatternBytes(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = char((i * 7 + i / 251) % 256);
  return bytes;
}

bool WriteBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = bytes.empty() || (::WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
                                    written == bytes.size());
  ::CloseHandle(file);
  return ok;
}

std::string ReadBytes(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FilePartHeader(const std::string& fieldName, const std::string& baseName) {
  return std::string("--") + kBoundary + "\r\n" + "Content-Disposition: form-data; name=\"" + fieldName + "\";" +
         "filename=\"" + baseName + "\"\r\n" + "Content-Type:application/octet-stream\r\n\r\n";
}

std::string FieldsBlock(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string block = "\r\n";
  for (const auto& [name, value] : fields) {
    block += std::string("--") + kBoundary + "\r\n" + "Content-Disposition:form-data;name=\"" + name + "\"\r\n\r\n" +
             value + "\r\n";
  }
  return block + "\r\n--" + kBoundary + "--\r\n";
}

void AnswerReports(ludorax::testing::LocalTestServer& server) {
  ludorax::testing::CannedReply ok;
  ok.contentType = "text/plain";
  ok.body = "1";
  server.SetReply(kStatPath, ok);
  server.SetReply("/dump/upload", ok);
}

void WriteConfig(const std::wstring& folder, const std::wstring& serverBase) {
  const std::string base = WideToUtf8(serverBase);
  WriteBytes(folder + L"\\config.xml",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n"
             "  <setting name=\"REPORT_SERVER\">" + base + "</setting>\n"
             "  <url id=\"12\">" + base + kStatPath +
                 "?ch=%s&amp;ver=%s&amp;pcid=%s&amp;t=%d&amp;ev=%s&amp;val=%s</url>\n"
             "</config>\n");
}

std::string QueryParameter(const std::string& query, const std::string& name) {
  const std::string key = name + "=";
  for (size_t start = 0; start <= query.size();) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    if (query.compare(start, key.size(), key) == 0) return query.substr(start + key.size(), end - start - key.size());
    start = end + 1;
  }
  return {};
}

std::wstring BesideThisProgram(const wchar_t* name) {
  wchar_t path[MAX_PATH] = L"";
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  return folder.substr(0, folder.rfind(L'\\') + 1) + name;
}

std::string WaitForFileBytes(const std::wstring& path, DWORD timeoutMs) {
  const DWORD start = ::GetTickCount();
  // Its writer may have made the file and not yet written it, and a file just renamed into
  // place was once seen with its size but read empty: read until there are bytes.
  for (;;) {
    std::string bytes = ReadBytes(path);
    if (!bytes.empty() || ::GetTickCount() - start > timeoutMs) return bytes;
    ::Sleep(50);
  }
}

}  // namespace reporter_test
