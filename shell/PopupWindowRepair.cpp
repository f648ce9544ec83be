// The plug-in repair list (pop-up type 1): the browser cache's row, then one row per
// plug-in of the portal's catalogue that is to be shown, copied from the cache's row.
// The repair itself answers through the repair page's functions.
#include <cstring>
#include <string>

#include "accounts/ApiReplyParsers.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/HttpConstants.h"
#include "shared/HttpRequest.h"
#include "shared/TextHelpers.h"
#include "shell/PageDom.h"
#include "shell/PopupWindow.h"
#include "shell/PopupWindowConstants.h"

namespace ludorax {

void popupWindow::ShowRepairList() {
  PluginInfo browserCache;
  browserCache.id = 0;
  browserCache.shown = 1;
  plugins_.assign(1, browserCache);
  // Synchronous, as the page is made; the reply is read from its bytes as UTF-8, so the
  // plug-ins' Chinese names arrive whole.
  const auto url = CConfigXml::GetInstance().FormatUrl(kUrlPluginCatalog, {0});
  std::string reply;
  if (url && HttpRequest(*url, reply, {}, kHttpVerbGet)) ParsePluginCatalog(reply, &plugins_);

  ElementHandle rowTemplate = FindPageElement(Handle(), kRepairRowTemplateSelector);
  ElementHandle list = ParentElement(rowTemplate);
  if (!list) return;
  const std::wstring status = CConfigXml::GetInstance().GetString(kStringRepairStatus);
  for (size_t i = 1; i < plugins_.size(); ++i) {
    const PluginInfo& plugin = plugins_[i];
    if (!plugin.shown) continue;
    ElementHandle row = AppendCopy(rowTemplate, list);
    if (!row) continue;
    wchar_t id[32];
    std::swprintf(id, sizeof(id) / sizeof(id[0]), kRepairRowIdFormat, plugin.id);
    SetElementAttribute(row, "id", id);
    ElementHandle block = FindChildElement(row, kRepairRowBlock);
    SetElementValue(FindChildElement(block, kRepairRowName), Utf8ToWide(plugin.name));
    ElementHandle text = FindChildElement(block, kRepairRowText);
    SetElementValue(text, Utf8ToWide(plugin.introduction));
    SetElementValue(NextSiblingElement(text), status);
    SetElementAttribute(AppendNewElement(kRepairRowSpacer, list), "class", kRepairRowSpacerClass);
  }
}

bool popupWindow::OnRepairPageCall(const char* name, UINT argc, EngineValue* result) {
  for (const char* function : kRepairPageFunctions) {
    if (argc == 0 && std::strcmp(name, function) == 0) {
      SetScriptInt(result, 0);  // the repair engine answers here once it is built
      return true;
    }
  }
  return false;
}

}  // namespace ludorax
