// CConfigXml: the process-wide, read-only table of portal URLs, rectangles, sizes and
// strings by id, loaded once from config.xml beside the running program. Loading it also
// writes the browser feature values for this program, so every program that hosts a
// browser touches the table before creating one.
#pragma once

#include <windows.h>

#include <tinyxml.h>

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "shared/CheckedFormat.h"

namespace ludorax {

inline constexpr wchar_t kConfigFileName[] = L"config.xml";

class CConfigXml : public TiXmlDocument {
 public:
  // The first call loads config.xml from the program's folder and writes the feature
  // values; it never fails (a missing or broken file gives an empty table).
  static CConfigXml& GetInstance();
  // Deletes the instance in the program's shutdown order.
  static void DeleteInstance();

  // Loads the table from one file; used by GetInstance and by tests.
  explicit CConfigXml(const std::wstring& path);
  CConfigXml(const CConfigXml&) = delete;
  CConfigXml& operator=(const CConfigXml&) = delete;

  std::wstring GetUrl(int id) const;
  RECT GetRect(int id) const;  // all zeros when absent
  SIZE GetSize(int id) const;  // zeros when absent
  std::wstring GetString(int id) const;

  // URL and string formats come from a file: they are filled through the checked
  // formatter, so a format that does not fit the arguments gives nothing.
  std::optional<std::wstring> FormatUrl(int id, std::initializer_list<FormatArg> args) const;
  std::optional<std::wstring> FormatString(int id, std::initializer_list<FormatArg> args) const;

  // A deployment setting (<setting name="...">), or nothing when the file has none.
  std::optional<std::wstring> GetSetting(std::wstring_view name) const;

 private:
  void ReadTable(UINT codePage);
  void ReadSettings(UINT codePage);

  std::map<int, std::wstring> urls_;
  std::map<int, RECT> rects_;
  std::map<int, SIZE> sizes_;
  std::map<int, std::wstring> strings_;
  std::map<std::wstring, std::wstring, std::less<>> settings_;
};

}  // namespace ludorax
