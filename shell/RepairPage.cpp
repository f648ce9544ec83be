#include "shell/RepairPage.h"

#include <cwchar>
#include <string>

#include "accounts/PluginRepair.h"
#include "accounts/PluginRepairConstants.h"
#include "shared/ConfigIds.h"
#include "shared/ConfigXml.h"
#include "shell/PageDom.h"
#include "shell/PopupWindowConstants.h"

namespace ludorax {

namespace {

struct RowLook {
  const wchar_t* className;  // null: the state is not one of this list's
  bool error;
};

RowLook ScanLook(int state) {
  switch (state) {
    case kPluginNotExamined: return {kRepairClassIdle, false};
    case kPluginChecking: return {kRepairClassBusy, false};
    case kPluginFine: return {kRepairClassOk, false};
    case kPluginNeedsRepair: return {kRepairClassError, true};
    default: return {nullptr, false};
  }
}

RowLook RepairLook(int state) {
  switch (state) {
    case kPluginWaiting: return {kRepairClassIdle, false};
    case kPluginRepairing: return {kRepairClassBusy, false};
    case kPluginRepaired: return {kRepairClassOk, false};
    case kPluginRepairFailed: return {kRepairClassError, true};
    default: return {nullptr, false};
  }
}

// Paints each row; the number of rows in error, or -1 while one is below `doneState`.
int PaintRows(HWND page, const std::vector<PluginInfo>& shown, const CConfigXml& config, RowLook (*look)(int),
              int doneState) {
  int errors = 0;
  bool allDone = true;
  for (const PluginInfo& record : shown) {
    const RowLook row = look(record.state);
    if (row.error) ++errors;
    if (record.state < doneState) allDone = false;
    wchar_t selector[48];
    std::swprintf(selector, sizeof(selector) / sizeof(selector[0]), kRepairRowSelectorFormat, record.id);
    const std::string narrow(selector, selector + std::wcslen(selector));  // ASCII
    ElementHandle element = FindPageElement(page, narrow.c_str());
    if (!element) continue;
    if (row.className) SetElementAttribute(element, "class", row.className);
    SetElementText(RepairRowStatusElement(element), config.GetString(kStringRepairStateBase + record.state));
  }
  return allDone ? errors : -1;
}

}  // namespace

ElementHandle RepairRowStatusElement(ElementHandle row) {
  return NextSiblingElement(FindChildElement(FindChildElement(row, kRepairRowBlock), kRepairRowText));
}

void PaintScanRows(HWND page, const std::vector<PluginInfo>& shown, int progress, const CConfigXml& config) {
  const int errors = PaintRows(page, shown, config, ScanLook, kPluginFine);
  if (errors < 0 || progress <= kRepairProgressDone) return;
  SetPageStyle(page, kRepairStateSelector, kBackgroundPositionStyle,
               errors == 0 ? kRepairStateAllFine : kRepairStateSomeBroken);
  SetPageText(page, kRepairTotalSelector, std::to_wstring(shown.size()));
  SetPageText(page, kRepairErrorSelector, std::to_wstring(errors));
  SetPageStyle(page, kStartRepairSelector, kBackgroundStyle, errors == 0 ? kStartRepairIdle : kStartRepairWanted);
}

void PaintRepairRows(HWND page, const std::vector<PluginInfo>& shown, int progress, const CConfigXml& config) {
  const int errors = PaintRows(page, shown, config, RepairLook, kPluginRepaired);
  if (errors < 0 || progress <= kRepairProgressDone) return;
  SetPageStyle(page, kRepairStateSelector, kBackgroundPositionStyle, kRepairStateAllFine);
}

int RepairPage::StartScan() {
  engine_.Scan();
  return 0;
}

int RepairPage::GetProgress() {
  // The progress first: rows read after it are at least as far.
  const int progress = engine_.GetProgress();
  std::vector<PluginInfo> shown;
  engine_.GetShownEntries(&shown);
  PaintScanRows(page_, shown, progress, config_);
  return progress;
}

int RepairPage::StartRepair() {
  engine_.QueueRepair(-1, nullptr, 0);
  return 0;
}

int RepairPage::GetProgress2() {
  // The progress first: rows read after it are at least as far.
  const int progress = engine_.GetProgress();
  std::vector<PluginInfo> shown;
  engine_.GetShownEntries(&shown);
  PaintRepairRows(page_, shown, progress, config_);
  return progress;
}

}  // namespace ludorax
