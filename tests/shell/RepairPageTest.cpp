// The repair list as it ships, loaded in the engine's document mode with three plug-in
// rows beside the browser cache's: what the scan and the repair paint on the rows and the
// summary for each state, from the shipped config.xml's texts.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "accounts/PluginRepairConstants.h"
#include "shared/ConfigXml.h"
#include "shell/PageDom.h"
#include "shell/RepairPage.h"
#include "shell/SciterEngine.h"

namespace ludorax {
namespace {

const CConfigXml& ShippedConfig() {
  static const CConfigXml config(std::wstring(LUDORAX_SOURCE_DIR) + L"\\res\\config.xml");
  return config;
}

void CALLBACK TakeText(const wchar_t* text, UINT length, void* param) {
  static_cast<std::wstring*>(param)->assign(text, length);
}

// The shipped page in a document of the program's own engine, with rows 1 to 3 copied from
// the cache's, as the pop-up makes them.
class RepairListPage {
 public:
  RepairListPage() : doc_(SciterEngine().SciterCreateDocument()) {
    const std::wstring url = std::wstring(L"file://") + LUDORAX_BIN_DIR + L"\\res\\html\\repair.html";
    loaded_ = doc_ && SciterEngine().SciterLoadFile(doc_, url.c_str());
    ElementHandle cacheRow = FindPageElement(doc_, "#repairid0");
    for (int id : {1, 2, 3}) {
      ElementHandle row = AppendCopy(cacheRow, ParentElement(cacheRow));
      if (!SetElementAttribute(row, "id", L"repairid" + std::to_wstring(id))) loaded_ = false;
    }
  }
  ~RepairListPage() {
    if (doc_) SciterEngine().SciterDestroyDocument(doc_);
  }
  RepairListPage(const RepairListPage&) = delete;
  RepairListPage& operator=(const RepairListPage&) = delete;

  bool Loaded() const { return loaded_; }
  HWND Handle() const { return doc_; }
  ElementHandle Row(int id) const { return FindPageElement(doc_, ("#repairid" + std::to_string(id)).c_str()); }
  std::wstring Status(int id) const { return TextOf(("#repairid" + std::to_string(id) + " .repair-state").c_str()); }
  std::wstring TextOf(const char* selector) const {
    std::wstring text;
    SciterEngine().SciterGetElementTextCB(FindPageElement(doc_, selector), TakeText, &text);
    return text;
  }
  std::wstring StyleOf(const char* selector, const char* property) const {
    return GetPageStyle(doc_, selector, property);
  }

 private:
  HWND doc_;
  bool loaded_ = false;
};

std::vector<PluginInfo> ShownRecords(const std::vector<int>& states) {
  std::vector<PluginInfo> records;
  for (size_t id = 0; id < states.size(); ++id) {
    PluginInfo record;
    record.id = static_cast<int>(id);
    record.shown = 1;
    record.state = states[id];
    records.push_back(record);
  }
  return records;
}

struct SummaryRow {
  const char* name;
  bool repair;  // the repair's painting, else the scan's
  std::vector<int> states;
  int progress;
  std::vector<std::wstring> classes;
  std::wstring statePosition;  // "" when the summary is not painted
  std::wstring total, errors, startRepair;
};

TEST(RepairPage, RowsAndSummaryFollowTheStates) {
  const SummaryRow rows[] = {
      {"scan under way", false, {kPluginChecking, kPluginFine, kPluginNotExamined, kPluginNeedsRepair}, 66,
       {L"repair isscan", L"repair isendok", L"repair", L"repair isenderror"}, L"", L"0", L"0", L""},
      {"scan ended with a broken plug-in", false, {kPluginFine, kPluginNeedsRepair, kPluginFine, kPluginFine}, 100,
       {L"repair isendok", L"repair isenderror", L"repair isendok", L"repair isendok"}, L"-70px 0px", L"4", L"1",
       L"#3dcb51"},
      {"scan ended with nothing to repair", false, {kPluginFine, kPluginFine, kPluginFine, kPluginFine}, 100,
       {L"repair isendok", L"repair isendok", L"repair isendok", L"repair isendok"}, L"-140px 0px", L"4", L"0",
       L"#a5b5c3"},
      {"scan states done but progress not past 99", false, {kPluginFine, kPluginFine, kPluginFine, kPluginFine}, 99,
       {L"repair isendok", L"repair isendok", L"repair isendok", L"repair isendok"}, L"", L"0", L"0", L""},
      {"repair under way", true, {kPluginRepaired, kPluginRepairFailed, kPluginRepairing, kPluginWaiting}, 52,
       {L"repair isendok", L"repair isenderror", L"repair isscan", L"repair"}, L"", L"0", L"0", L""},
      {"repair ended", true, {kPluginRepaired, kPluginRepairFailed, kPluginRepaired, kPluginRepaired}, 104,
       {L"repair isendok", L"repair isenderror", L"repair isendok", L"repair isendok"}, L"-140px 0px", L"0", L"0",
       L""},
  };
  for (const SummaryRow& row : rows) {
    SCOPED_TRACE(row.name);
    RepairListPage page;
    ASSERT_TRUE(page.Loaded());
    const std::vector<PluginInfo> records = ShownRecords(row.states);
    if (row.repair)
      PaintRepairRows(page.Handle(), records, row.progress, ShippedConfig());
    else
      PaintScanRows(page.Handle(), records, row.progress, ShippedConfig());
    for (int id = 0; id < 4; ++id) {
      EXPECT_EQ(ElementAttribute(page.Row(id), "class"), row.classes[id]) << id;
      EXPECT_EQ(page.Status(id), ShippedConfig().GetString(2 + row.states[id])) << id;
    }
    EXPECT_EQ(page.StyleOf("#repairstate", "background-position"), row.statePosition);
    EXPECT_EQ(page.TextOf("#totalnum"), row.total);
    EXPECT_EQ(page.TextOf("#errornum"), row.errors);
    EXPECT_EQ(page.StyleOf("#startrepair", "background"), row.startRepair);
  }
}

}  // namespace
}  // namespace ludorax
