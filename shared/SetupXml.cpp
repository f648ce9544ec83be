#include "shared/SetupXml.h"

#include <tinyxml.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "shared/SetupConfConstants.h"
#include "shared/TextHelpers.h"

namespace ludorax {

namespace {

std::string Attribute(const TiXmlElement* e, const char* name) {
  const char* text = e->Attribute(name);
  return text ? text : "";
}

// Decimal like atoi, but a text that is not a number in range gives 0.
int DecimalAttribute(const TiXmlElement* e, const char* name) {
  std::string text = Attribute(e, name);
  char* end = nullptr;
  errno = 0;
  long n = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || errno == ERANGE || n < INT_MIN || n > INT_MAX) return 0;
  return int(n);
}

}  // namespace

bool ParseSetupXml(const std::string& bytes, SetupData* data) {
  TiXmlDocument doc;
  doc.Parse(bytes.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  const TiXmlElement* root = doc.Error() ? nullptr : doc.RootElement();
  if (!root) return false;
  for (const TiXmlElement* e = root->FirstChildElement(kSetupItemElement); e;
       e = e->NextSiblingElement(kSetupItemElement)) {
    std::wstring name = AnsiToWide(Attribute(e, "name"));
    if (name.empty()) continue;
    data->items.emplace(name, SetupItem{AnsiToWide(Attribute(e, "value")), AnsiToWide(Attribute(e, "default"))});
  }
  for (const TiXmlElement* e = root->FirstChildElement(kSetupPluginElement); e;
       e = e->NextSiblingElement(kSetupPluginElement)) {
    PluginInfo plugin;
    plugin.id = DecimalAttribute(e, "id");
    plugin.status = DecimalAttribute(e, "status");
    plugin.fileHash = Attribute(e, "hash");
    plugin.version = Attribute(e, "ver");
    data->plugins.emplace(plugin.id, std::move(plugin));
  }
  return true;
}

std::string FormatSetupXml(const SetupData& data) {
  TiXmlDocument doc;
  doc.LinkEndChild(new TiXmlDeclaration(kSetupXmlVersion, kSetupXmlEncoding, ""));
  auto* root = new TiXmlElement(kSetupRootElement);
  doc.LinkEndChild(root);
  for (const auto& [id, plugin] : data.plugins) {
    auto* e = new TiXmlElement(kSetupPluginElement);
    e->SetAttribute("id", id);
    e->SetAttribute("hash", plugin.fileHash);
    e->SetAttribute("ver", plugin.version);
    e->SetAttribute("status", plugin.status);
    root->LinkEndChild(e);
  }
  for (const auto& [name, item] : data.items) {
    auto* e = new TiXmlElement(kSetupItemElement);
    e->SetAttribute("name", WideToAnsi(name));
    e->SetAttribute("value", WideToAnsi(item.value));
    root->LinkEndChild(e);
  }
  TiXmlPrinter printer;
  doc.Accept(&printer);
  return printer.Str();
}

}  // namespace ludorax
