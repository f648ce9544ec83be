// What the crash reporter's tests share: the upload's wire bytes written out piece by
// piece, dump files of a known pattern, and a program folder whose config.xml points the
// report server and the statistics at the local test server.
#pragma once

#include "tests/fixtures/LocalTestServer.h"  // winsock2 before windows.h

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "shared/TextHelpers.h"

namespace reporter_test {

using ludorax::WideToUtf8;

inline constexpr char kBoundary[] = "--387C5529D89343DAB0A4B68591D754B1";
inline constexpr char kContentType[] = "multipart/form-data; boundary=--387C5529D89343DAB0A4B68591D754B1";

// `size` bytes of a pattern that shows a shifted or dropped byte.
std::string PatternBytes(size_t size);
bool WriteBytes(const std::wstring& path, const std::string& bytes);
std::string ReadBytes(const std::wstring& path);

// The file part header: "--" boundary CR LF, the disposition with name and file name, the
// content type and the empty line.
std::string FilePartHeader(const std::string& fieldName, const std::string& baseName);
// CR LF, each field with its delimiter, then the closing delimiter.
std::string FieldsBlock(const std::vector<std::pair<std::string, std::string>>& fields);

// The statistics format of the tests' config.xml: the event name and value are the last
// two parameters.
inline constexpr char kStatPath[] = "/stat/event";
// The server answers the statistics and the upload with a plain success.
void AnswerReports(ludorax::testing::LocalTestServer& server);
// Writes <folder>\config.xml with REPORT_SERVER and the statistics event URL on the server.
void WriteConfig(const std::wstring& folder, const std::wstring& serverBase);
// One parameter of a recorded query, as sent.
std::string QueryParameter(const std::string& query, const std::string& name);

// ---- Programs beside the test ----
std::wstring BesideThisProgram(const wchar_t* name);
// What the file holds once it exists and holds something; empty after `timeoutMs`.
std::string WaitForFileBytes(const std::wstring& path, DWORD timeoutMs);

}  // namespace reporter_test
