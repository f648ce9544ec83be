// CHttpUploadFiles: uploads one file and simple form fields as multipart/form-data over
// CHttpClientSyn. The file part comes first and is streamed from disk in pieces, so the
// file is never held in memory whole; the fields follow in one block. One object serves
// one upload.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reporter/FormField.h"
#include "reporter/HttpClientSyn.h"

namespace ludorax {

// The file name as the upload names it: the text after the last backslash; without one,
// after the last "/"; without either, the whole path.
std::wstring UploadBaseName(std::wstring_view path);

class CHttpUploadFiles : public CHttpClientSyn {
 public:
  CHttpUploadFiles() = default;
  ~CHttpUploadFiles() = default;

  // Sends the file (when it exists, is not empty and is smaller than 16 MiB) under
  // `fileFieldName`, then the fields, to the URL. 1 when the request went out whole and
  // the server took it (2xx), else 0.
  int Upload(const std::vector<FormField>& fields, const std::wstring& filePath, const std::wstring& fileFieldName,
             const std::wstring& url);

 protected:
  // The file part header plus the file's size, fixed at the first call; 0 when the file
  // does not count, and then only the fields go out.
  DWORD GetBodyLength() override;
  // The header first, then the file from disk, opened again for every piece. A file
  // whose size changed since GetBodyLength gives nothing more, which fails the upload.
  bool ReadBodyChunk(BYTE* buffer, DWORD capacity, DWORD* count) override;
  void AddRequestHeaders(HINTERNET request) override;
  void CopyFields(std::vector<FormField>* fields) override;
  void BuildFieldsBlock(std::wstring* text, const std::vector<FormField>& fields) override;

 private:
  bool ReadFilePiece(BYTE* buffer, DWORD capacity, DWORD* count);

  std::wstring headerLine_;
  std::wstring delimiterLine_;
  std::wstring closingDelimiter_;
  std::string filePartHeader_;  // UTF-8
  std::wstring filePath_;
  std::vector<FormField> fields_;
  DWORD offset_ = 0;  // inside the current phase's data
  int phase_ = 0;     // 0: the file part header; 1: the file
  std::optional<DWORD> fileSize_;  // 0 when the file does not count
};

}  // namespace ludorax
