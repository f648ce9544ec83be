// The plug-in repair list (pop-up type 1): the browser cache's row, then one row per
// plug-in of the portal's catalogue that is to be shown, copied from the cache's row.
// The repair itself answers through the repair page's functions (RepairPage).
#include <cstring>
#include <string>

#include "accounts/ApiReplyParsers.h"
#include "accounts/PluginRepair.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shared/HttpConstants.h"
#include "shared/HttpRequest.h"
#include "shared/TextHelpers.h"
#include "shell/PageDom.h"
#include "shell/PopupWindow.h"
#include "shell/PopupWindowConstants.h"
#include "shell/RepairPage.h"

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
    SetElementValue(FindChildElement(block, kRepairRowText), Utf8ToWide(plugin.introduction));
    SetElementValue(RepairRowStatusElement(row), status);
    SetElementAttribute(AppendNewElement(kRepairRowSpacer, list), "class", kRepairRowSpacerClass);
  }
}

bool popupWindow::OnRepairPageCall(const char* name, UINT argc, EngineValue* result) {
  if (argc != 0) return false;
  RepairPage page(Handle(), CPluginPepair::Instance(), CConfigXml::GetInstance());
  int answer = 0;
  if (std::strcmp(name, kRepairStartScan) == 0)
    answer = page.StartScan();
  else if (std::strcmp(name, kRepairGetProgress) == 0)
    answer = page.GetProgress();
  else if (std::strcmp(name, kRepairStartRepair) == 0)
    answer = page.StartRepair();
  else if (std::strcmp(name, kRepairGetProgress2) == 0)
    answer = page.GetProgress2();
  else
    return false;
  SetScriptInt(result, answer);
  return true;
}

}  // namespace ludorax
