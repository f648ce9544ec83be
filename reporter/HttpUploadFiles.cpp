#include "reporter/HttpUploadFiles.h"

#include <algorithm>
#include <cstring>

#include "reporter/ReporterConstants.h"
#include "shared/Holders.h"
#include "shared/TextHelpers.h"

namespace ludorax {

namespace {

UniqueFile OpenForReading(const std::wstring& path) {
  return UniqueFile(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The size of a file that is sent: known, not empty and below the limit; else 0.
DWORD CountedSize(HANDLE file) {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file, &size) || size.QuadPart <= 0 || uint64_t(size.QuadPart) >= kMaxDumpBytes) return 0;
  return static_cast<DWORD>(size.QuadPart);
}

}  // namespace

std::wstring UploadBaseName(std::wstring_view path) {
  size_t cut = path.rfind(L'\\');
  if (cut == std::wstring_view::npos) cut = path.rfind(L'/');
  return std::wstring(cut == std::wstring_view::npos ? path : path.substr(cut + 1));
}

int CHttpUploadFiles::Upload(const std::vector<FormField>& fields, const std::wstring& filePath,
                             const std::wstring& fileFieldName, const std::wstring& url) {
  const std::wstring boundary = kUploadBoundary;
  delimiterLine_ = L"--" + boundary + L"\r\n";
  closingDelimiter_ = L"\r\n--" + boundary + L"--\r\n";
  headerLine_ = L"Content-Type: multipart/form-data; boundary=" + boundary + L"\r\n";

  filePath_ = filePath;
  filePartHeader_ = WideToUtf8(delimiterLine_ + L"Content-Disposition: form-data; name=\"" + fileFieldName + L"\";" +
                               L"filename=\"" + UploadBaseName(filePath) + L"\"\r\n" +
                               L"Content-Type:application/octet-stream\r\n\r\n");
  fields_ = fields;
  return Request(url);
}

DWORD CHttpUploadFiles::GetBodyLength() {
  if (filePartHeader_.empty()) return 0;
  if (!fileSize_) {
    UniqueFile file = OpenForReading(filePath_);
    fileSize_ = file ? CountedSize(file.Get()) : 0;
  }
  return *fileSize_ == 0 ? 0 : static_cast<DWORD>(filePartHeader_.size()) + *fileSize_;
}

bool CHttpUploadFiles::ReadBodyChunk(BYTE* buffer, DWORD capacity, DWORD* count) {
  *count = 0;
  if (GetBodyLength() == 0) return false;
  if (phase_ == 0) {
    const DWORD headerLength = static_cast<DWORD>(filePartHeader_.size());
    *count = std::min(capacity, headerLength - offset_);
    std::memcpy(buffer, filePartHeader_.data() + offset_, *count);
    offset_ += *count;
    if (offset_ == headerLength) {  // the header's last piece is never merged with file bytes
      phase_ = 1;
      offset_ = 0;
    }
    return true;
  }
  return ReadFilePiece(buffer, capacity, count);
}

bool CHttpUploadFiles::ReadFilePiece(BYTE* buffer, DWORD capacity, DWORD* count) {
  // No handle stays open between pieces.
  UniqueFile file = OpenForReading(filePath_);
  if (!file || CountedSize(file.Get()) != *fileSize_ || offset_ >= *fileSize_) return false;
  const DWORD want = std::min(capacity, *fileSize_ - offset_);
  OVERLAPPED at{};
  at.Offset = offset_;
  DWORD read = 0;
  if (!::ReadFile(file.Get(), buffer, want, &read, &at) || read != want) return false;
  *count = read;
  offset_ += read;
  if (offset_ == *fileSize_) {
    offset_ = 0;
    return false;  // the last piece, still written by the caller
  }
  return true;
}

void CHttpUploadFiles::AddRequestHeaders(HINTERNET request) {
  ::WinHttpAddRequestHeaders(request, headerLine_.c_str(), static_cast<DWORD>(headerLine_.size()),
                             WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE);
}

void CHttpUploadFiles::CopyFields(std::vector<FormField>* fields) {
  fields->insert(fields->end(), fields_.begin(), fields_.end());
}

void CHttpUploadFiles::BuildFieldsBlock(std::wstring* text, const std::vector<FormField>& fields) {
  *text = L"\r\n";
  for (const FormField& field : fields) {
    *text += delimiterLine_ + L"Content-Disposition:form-data;" + L"name=" + L"\"" + field.name + L"\"" + L"\r\n\r\n" +
             field.value + L"\r\n";
  }
  *text += closingDelimiter_;
}

}  // namespace ludorax
