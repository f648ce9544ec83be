#include "shared/ConfigXml.h"

#include <cctype>
#include <climits>
#include <memory>
#include <mutex>
#include <vector>

#include "shared/BrowserFeatures.h"
#include "shared/FileContents.h"
#include "shared/SystemHelpers.h"
#include "shared/TextHelpers.h"
#include "shared/Holders.h"

namespace ludorax {
namespace {

// A configuration file is a few kilobytes; anything past this is not one.
constexpr LONGLONG kMaxConfigBytes = 16LL * 1024 * 1024;

std::mutex g_configXmlInstanceLock;
std::unique_ptr<CConfigXml> g_configXmlInstance;

// The file's texts are in the ANSI code page unless the file says it is UTF-8 (a byte-order
// mark or the declaration), so a UTF-8 file does not come out garbled.
UINT TextCodePage(const std::string& bytes, const TiXmlDocument& doc) {
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return CP_UTF8;
  const TiXmlNode* first = doc.FirstChild();
  const TiXmlDeclaration* declaration = first ? first->ToDeclaration() : nullptr;
  if (declaration) {
    std::string encoding = declaration->Encoding();
    for (char& c : encoding) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (encoding == "UTF-8" || encoding == "UTF8") return CP_UTF8;
  }
  return CP_ACP;
}

std::wstring ElementText(const TiXmlElement* element, UINT codePage) {
  const char* text = element->GetText();
  if (!text || !*text) return {};
  return codePage == CP_UTF8 ? Utf8ToWide(text) : AnsiToWide(text);
}

// Like _wtoi (leading blanks, a sign, digits up to the first other character), but an
// over-long number is clamped instead of being undefined.
int ToInt(std::wstring_view text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == L' ' || text[at] == L'\t' || text[at] == L'\r' || text[at] == L'\n')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == L'-' || text[at] == L'+')) negative = text[at++] == L'-';
  long long value = 0;
  for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at) {
    value = value * 10 + (text[at] - L'0');
    if (value > INT_MAX) {
      value = negative ? -(long long)INT_MIN : INT_MAX;
      break;
    }
  }
  return int(negative ? -value : value);
}

// The first `count` comma-separated numbers; missing ones are 0.
std::vector<int> ToInts(const std::wstring& text, size_t count) {
  std::vector<std::wstring> pieces;
  SplitWString(text, L",", pieces);
  std::vector<int> numbers(count, 0);
  for (size_t i = 0; i < count && i < pieces.size(); ++i) numbers[i] = ToInt(pieces[i]);
  return numbers;
}

std::wstring RunningExeName() {
  std::wstring path = GetModulePath(1);
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

CConfigXml& CConfigXml::GetInstance() {
  std::lock_guard<std::mutex> lock(g_configXmlInstanceLock);
  if (!g_configXmlInstance) {
    g_configXmlInstance = std::make_unique<CConfigXml>(GetModulePath(0) + L"\\" + kConfigFileName);
    WriteBrowserFeatureValues(RunningExeName());
  }
  return *g_configXmlInstance;
}

void CConfigXml::DeleteInstance() {
  std::lock_guard<std::mutex> lock(g_configXmlInstanceLock);
  g_configXmlInstance.reset();
}

CConfigXml::CConfigXml(const std::wstring& path) {
  ::OutputDebugStringW((L"config: " + path + L"\n").c_str());
  std::string bytes;
  if (!ReadWholeFile(path, kMaxConfigBytes, &bytes)) return;
  Parse(bytes.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
  if (Error()) {
    Clear();  // a broken file gives an empty table, not half of one
    return;
  }
  UINT codePage = TextCodePage(bytes, *this);
  ReadTable(codePage);
  ReadSettings(codePage);
}

void CConfigXml::ReadTable(UINT codePage) {
  const TiXmlElement* root = RootElement();
  if (!root) return;
  // Reading starts at the first <url> and takes it and every later sibling; an element
  // without an id keeps the id read before it.
  int id = 0;
  for (const TiXmlElement* e = root->FirstChildElement("url"); e; e = e->NextSiblingElement()) {
    e->QueryIntAttribute("id", &id);
    const std::string name = e->ValueStr();
    if (name == "url") {
      urls_.emplace(id, ElementText(e, codePage));  // emplace keeps the first of a repeated id
    } else if (name == "string") {
      strings_.emplace(id, ElementText(e, codePage));
    } else if (name == "rect") {
      std::vector<int> n = ToInts(ElementText(e, codePage), 4);
      rects_.emplace(id, RECT{n[0], n[1], n[2], n[3]});
    } else if (name == "size") {
      std::vector<int> n = ToInts(ElementText(e, codePage), 2);
      sizes_.emplace(id, SIZE{n[0], n[1]});
    }
  }
}

void CConfigXml::ReadSettings(UINT codePage) {
  const TiXmlElement* root = RootElement();
  if (!root) return;
  for (const TiXmlElement* e = root->FirstChildElement("setting"); e; e = e->NextSiblingElement("setting")) {
    const char* name = e->Attribute("name");
    if (name && *name) settings_.emplace(Utf8ToWide(name), ElementText(e, codePage));
  }
}

std::wstring CConfigXml::GetUrl(int id) const {
  auto it = urls_.find(id);
  return it == urls_.end() ? std::wstring() : it->second;
}

RECT CConfigXml::GetRect(int id) const {
  auto it = rects_.find(id);
  return it == rects_.end() ? RECT{0, 0, 0, 0} : it->second;
}

SIZE CConfigXml::GetSize(int id) const {
  auto it = sizes_.find(id);
  return it == sizes_.end() ? SIZE{0, 0} : it->second;
}

std::wstring CConfigXml::GetString(int id) const {
  auto it = strings_.find(id);
  return it == strings_.end() ? std::wstring() : it->second;
}

std::optional<std::wstring> CConfigXml::FormatUrl(int id, std::initializer_list<FormatArg> args) const {
  return FormatChecked(GetUrl(id), args);
}

std::optional<std::wstring> CConfigXml::FormatString(int id, std::initializer_list<FormatArg> args) const {
  return FormatChecked(GetString(id), args);
}

std::optional<std::wstring> CConfigXml::GetSetting(std::wstring_view name) const {
  auto it = settings_.find(name);
  if (it == settings_.end()) return std::nullopt;
  return it->second;
}

}  // namespace ludorax
