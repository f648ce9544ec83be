// The repair list page's functions (pop-up type 1): a scan or a repair of every row asked
// of the plug-in repair engine, and the rows painted from the engine's records as the page
// polls the progress. UI thread only.
#pragma once

#include <windows.h>

#include <vector>

#include "outside/htmlengine/SciterApi.h"
#include "shared/PluginInfo.h"

namespace ludorax {

class CConfigXml;
class CPluginPepair;

// The element of a row that shows its status: the one after the text in the row's block.
ElementHandle RepairRowStatusElement(ElementHandle row);

// What a row of the list shows, painted from the records onto the page.
// The rows' texts are config.xml strings 2 to 9, by state.
void PaintScanRows(HWND page, const std::vector<PluginInfo>& shown, int progress, const CConfigXml& config);
void PaintRepairRows(HWND page, const std::vector<PluginInfo>& shown, int progress, const CConfigXml& config);

class RepairPage {
 public:
  RepairPage(HWND page, CPluginPepair& engine, const CConfigXml& config)
      : page_(page), engine_(engine), config_(config) {}

  int StartScan();
  // Paints the rows for the scan; the progress.
  int GetProgress();
  int StartRepair();
  // Paints the rows for the repair; the progress.
  int GetProgress2();

 private:
  HWND page_;
  CPluginPepair& engine_;
  const CConfigXml& config_;
};

}  // namespace ludorax
