// The main page as it ships, loaded in the engine's document mode: every element and page
// function the main window uses exists, and the page functions change the page as the
// frame expects. Calls the page makes into the window are recorded. The faces that the
// pages and the installer skins name each have a font in the prefix.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "installer/InstallerConstants.h"
#include "shared/Holders.h"
#include "shared/TextHelpers.h"
#include "shell/ToolbarCommands.h"
#include "tests/htmlengine/EngineFixture.h"

using namespace enginetest;

namespace {

struct Recorder {
  std::vector<std::string> calls;  // "name/argc:args"
};

BOOL CALLBACK RecordCalls(void* tag, ElementHandle, UINT group, void* params) {
  if (group != ENGINE_EVENTS_SCRIPT_CALL) return FALSE;
  auto* call = static_cast<EngineScriptCallParams*>(params);
  std::string line = std::string(call->name) + "/" + std::to_string(call->argc) + ":";
  for (UINT i = 0; i < call->argc; ++i) {
    std::wstring text = ValueText(call->argv[i]);
    line += (i ? "," : "") + ludorax::WideToUtf8(text);
  }
  static_cast<Recorder*>(tag)->calls.push_back(line);
  Api().ValueIntDataSet(&call->result, 0, ENGINE_VALUE_INT, 0);
  return TRUE;
}

EngineValue Int(int n) {
  EngineValue v;
  Api().ValueInit(&v);
  Api().ValueIntDataSet(&v, n, ENGINE_VALUE_INT, 0);
  return v;
}
EngineValue Bool(bool b) {
  EngineValue v;
  Api().ValueInit(&v);
  Api().ValueIntDataSet(&v, b ? 1 : 0, ENGINE_VALUE_BOOL, 0);
  return v;
}
EngineValue Str(const std::wstring& s) {
  EngineValue v;
  Api().ValueInit(&v);
  Api().ValueStringDataSet(&v, s.c_str(), static_cast<UINT>(s.size()), 0);
  return v;
}

class HeadPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Api().SciterWindowAttachEventHandler(doc_.Get(), RecordCalls, &recorder_, ENGINE_EVENTS_ALL));
    std::wstring url = std::wstring(L"file://") + LUDORAX_BIN_DIR + L"\\res\\html\\head.html";
    ASSERT_TRUE(Api().SciterLoadFile(doc_.Get(), url.c_str()));
    root_ = Root(doc_.Get());
  }
  bool Call(const char* function, std::vector<EngineValue> args) {
    EngineValue result;
    BOOL ok = Api().SciterCall(doc_.Get(), function, static_cast<UINT>(args.size()), args.data(), &result);
    for (auto& a : args) Api().ValueClear(&a);
    if (ok) Api().ValueClear(&result);
    return ok != FALSE;
  }
  ElementHandle Id(const char* selector) { return Select(root_, selector); }

  TraceCapture trace_;
  HeadlessDocument doc_;
  Recorder recorder_;
  ElementHandle root_ = nullptr;
};

TEST_F(HeadPageTest, HasEveryElementTheWindowUses) {
  const char* ids[] = {"#btn_max", "#tabbox", "#tab-container", "#tabid0", "#leftbtn", "#righttbtn", "#features",
                       "#features1", "#btn_back", "#btn_forward", "#allgame", "#allgame1", "#homepage", "#homepage1",
                       "#userhead", "#username", "#usercoin", "#uservip", "#bottom_ad"};
  for (const char* id : ids) EXPECT_NE(nullptr, Id(id)) << id;
  // The toolbar layouts switch the first three children of "#features".
  EXPECT_NE(nullptr, Select(root_, "#features > div.bar-game"));
  for (const auto& line : trace_.Lines()) {
    EXPECT_EQ(std::wstring::npos, line.find(L"unknown CSS property")) << ludorax::WideToUtf8(line);
    EXPECT_EQ(std::wstring::npos, line.find(L"error")) << ludorax::WideToUtf8(line);
  }
}

TEST_F(HeadPageTest, PageFunctionsTheWindowCallsChangeThePage) {
  ASSERT_TRUE(Call("uiSetLoading", {Int(1)}));
  EXPECT_EQ(L"loading-on", Attribute(Id("#loading"), "class"));
  ASSERT_TRUE(Call("uiSetLoading", {Int(-1)}));
  EXPECT_EQ(L"loading-off", Attribute(Id("#loading"), "class"));
  ASSERT_TRUE(Call("uiSetLoading_rect", {Int(1000), Int(700)}));
  EXPECT_EQ(L"400px", Style(Id("#loading-box"), "left"));

  ASSERT_TRUE(Call("uiSwitchSound", {Bool(true), Bool(true)}));
  EXPECT_EQ(L"sound-off", Attribute(Id("#sound"), "class"));
  ASSERT_TRUE(Call("uiSwitchSound", {Bool(false), Bool(false)}));
  EXPECT_EQ(L"sound-on", Attribute(Id("#sound"), "class"));

  ASSERT_TRUE(Call("uiSwitchFullScreen", {Bool(true)}));
  EXPECT_EQ(L"none", Style(Id("#titlebar"), "display"));
  ASSERT_TRUE(Call("uiSwitchFullScreen", {Bool(false)}));
  EXPECT_EQ(L"block", Style(Id("#titlebar"), "display"));

  ASSERT_TRUE(Call("ui_tool_style", {Int(2)}));
  EXPECT_EQ(L"all-game cur", Attribute(Id("#allgame1"), "class"));
  EXPECT_EQ(L"home-page", Attribute(Id("#homepage1"), "class"));

  ASSERT_TRUE(Call("uiSetMessageNum", {Int(3)}));
  EXPECT_EQ(L"3", Text(Id("#m-num")));
  ASSERT_TRUE(Call("uiSetTipMessageNum", {Int(0)}));
  EXPECT_EQ(L"", Text(Id("#msg-bottom")));
}

TEST_F(HeadPageTest, TabFunctionsCallTheWindowWithTheTabId) {
  ASSERT_TRUE(Call("tab_select", {Str(L"tabid0")}));
  ASSERT_TRUE(Call("tab_close", {Str(L"tabid0")}));
  ASSERT_TRUE(Call("tab_select", {Str(L"no-such-tab")}));  // nothing to select
  std::vector<std::string> expected{"selecttab/1:0", "closetab/1:0"};
  EXPECT_EQ(expected, recorder_.calls);
}

// The pop-up pages as they ship: each has the title bar the pop-ups fill ("#title-icon",
// "#title-text", a close mark that asks the window to close), the elements its window sets,
// and calls no page function that its window does not answer (name and argument count).
struct PopupPageCase {
  const wchar_t* page;
  std::vector<const char*> elements;  // beside the title bar's
  std::vector<std::string> answered;  // "name/argc" the window answers
};

const std::vector<std::string> kBindNoticeFunctions{"userstat/1",  "gettoken/0",    "bind_account/0",   "loginok/3",
                                                    "notprompt/0", "bind_Manual/0", "get_box_version/0"};
// The page pop-up's table, the repair and reminder pages' functions with it.
const std::vector<std::string> kPageWindowFunctions{
    "selecttab/1",    "clickBtn/1",    "chekhotkey/2", "setnewpass/1", "changeresult/1", "runupdate/1",
    "gotologin/0",    "gotoguestreg/0", "closetab/0",   "getchangetype/0", "getVersion/0", "gettoken/0",
    "jumpurl/1",      "startScan/0",   "getprogress/0", "startRepair/0", "getprogress2/0", "getOpenServer/0",
    "selgameid/1",    "selserverid/1", "selday/0",     "selhour/1",    "selmin/1",       "selok/0",
    "getclock/0",     "selupdate/1",   "seldel/1"};

// The page's markup and the text of the scripts it names by "src" beside it, as the build
// puts them beside the program (some scripts are made by the build).
std::string PageSources(const std::wstring& page) {
  const std::filesystem::path folder(LUDORAX_BIN_DIR L"/res/html");
  std::ifstream file(folder / page, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  static const std::regex script(R"re(<script src="([^"]+)")re");
  std::string scripts;
  for (std::sregex_iterator it(text.begin(), text.end(), script), end; it != end; ++it) {
    std::ifstream named(folder / (*it)[1].str(), std::ios::binary);
    EXPECT_TRUE(named.good()) << (*it)[1];
    scripts.append((std::istreambuf_iterator<char>(named)), std::istreambuf_iterator<char>());
  }
  return text + scripts;
}

const std::vector<std::string> kLoginFunctions{
    "addtab/0",     "closeself/0",  "md5str/1",   "loginok/4",    "jumpurl/1",  "openoauth/1",  "seluser/1",
    "seluser1/1",   "deluser/1",    "deluser1/1", "checkuser/1",  "gettype/0",  "getformid/0",  "getchannel/0",
    "closegame/1",  "sendUrl/1",    "userstat/1", "get_box_version/0"};
const std::vector<std::string> kGuestFunctions{
    "userstat/1",  "md5str/1",    "loginok/3",    "gettype/0",  "getgameid/0",       "getserverid/0",
    "getchannel/0", "gotologin/0", "getformid/0", "closegame/1", "jumpurl/1",        "gettoken/0",
    "get_box_version/0", "loginbox/0", "iszfloign/1", "sendUrl/1", "popmsggame/0"};

// "view.name(a, b)" calls in the page's markup, as "name/argc": the commas between the
// call's own parentheses, outside strings and inner calls.
std::vector<std::string> ViewCallsIn(const std::string& markup) {
  static const std::regex call(R"(view\.(\w+)\()");
  std::vector<std::string> calls;
  for (std::sregex_iterator it(markup.begin(), markup.end(), call), end; it != end; ++it) {
    size_t at = static_cast<size_t>(it->position() + it->length());
    int depth = 1;
    int arguments = 0;
    bool any = false;
    char quote = 0;
    for (; at < markup.size() && depth > 0; ++at) {
      const char c = markup[at];
      if (quote) {
        if (c == '\\') ++at;
        else if (c == quote) quote = 0;
        continue;
      }
      if (c == '"' || c == '\'') quote = c;
      if (c == '(' || c == '[' || c == '{') ++depth;
      if (c == ')' || c == ']' || c == '}') --depth;
      if (depth == 1 && c == ',') ++arguments;
      if (depth > 0 && c != ' ' && c != '\t' && c != '\n' && c != '\r') any = true;
    }
    calls.push_back((*it)[1].str() + "/" + std::to_string(any ? arguments + 1 : 0));
  }
  return calls;
}

// What a click on each element of a page sends to the toolbar dispatcher, as tool() of
// tool.js reads it: the "tool" attribute, else the class, else the id. A handler that
// passes the event's target sends that of the element itself and of each element inside it.
int CALLBACK CollectElement(ElementHandle element, void* elements) {
  static_cast<std::vector<ElementHandle>*>(elements)->push_back(element);
  return 0;
}

std::vector<ElementHandle> SelectAll(ElementHandle scope, const char* selector) {
  std::vector<ElementHandle> elements;
  Api().SciterSelectElements(scope, selector, CollectElement, &elements);
  return elements;
}

std::wstring ToolCommandOf(ElementHandle element) {
  for (const char* source : {"tool", "class", "id"}) {
    const std::wstring value = Attribute(element, source);
    if (!value.empty()) return value;
  }
  return std::wstring();
}

void CollectToolCommands(ElementHandle root, std::set<std::wstring>* commands) {
  for (ElementHandle element : SelectAll(root, "[onclick]")) {
    const std::wstring handler = Attribute(element, "onclick");
    if (handler.find(L"tool(this)") != std::wstring::npos) commands->insert(ToolCommandOf(element));
    if (handler.find(L"tool(event.target)") != std::wstring::npos) {
      commands->insert(ToolCommandOf(element));
      for (ElementHandle inner : SelectAll(element, "*")) commands->insert(ToolCommandOf(inner));
    }
  }
}

std::string ReadPageSource(const std::wstring& page) {
  std::ifstream file(std::filesystem::path(LUDORAX_SOURCE_DIR L"/res/html") / page, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The menu pages that the main page opens with "popmenu".
std::vector<std::wstring> MenuPagesOf(const std::string& markup) {
  static const std::regex call(R"(view\.popmenu\(\s*'([^']+)')");
  std::vector<std::wstring> pages;
  for (std::sregex_iterator it(markup.begin(), markup.end(), call), end; it != end; ++it)
    pages.push_back(ludorax::Utf8ToWide((*it)[1].str()));
  return pages;
}

TEST_F(HeadPageTest, SomeElementOfThePageOrItsMenusSendsEveryToolbarCommand) {
  std::set<std::wstring> sent;
  CollectToolCommands(root_, &sent);
  // The states the window gives the page: each tool style current, the sound off.
  for (int style = 1; style <= 4; ++style) {
    ASSERT_TRUE(Call("ui_tool_style", {Int(style)}));
    CollectToolCommands(root_, &sent);
  }
  ASSERT_TRUE(Call("uiSwitchSound", {Bool(true), Bool(false)}));
  CollectToolCommands(root_, &sent);

  const std::vector<std::wstring> menus = MenuPagesOf(ReadPageSource(L"head.html"));
  ASSERT_EQ(2u, menus.size());
  for (const std::wstring& menu : menus) {
    SCOPED_TRACE(ludorax::WideToUtf8(menu));
    TraceCapture trace;
    HeadlessDocument doc;
    Recorder calls;
    ASSERT_TRUE(Api().SciterWindowAttachEventHandler(doc.Get(), RecordCalls, &calls, ENGINE_EVENTS_ALL));
    ASSERT_TRUE(Api().SciterLoadFile(doc.Get(), (std::wstring(L"file://") + LUDORAX_BIN_DIR + L"\\res\\html\\" + menu).c_str()));
    const ElementHandle root = Root(doc.Get());
    ASSERT_FALSE(SelectAll(root, "[onclick]").empty());
    CollectToolCommands(root, &sent);
    for (const auto& line : trace.Lines()) {
      EXPECT_EQ(std::wstring::npos, line.find(L"unknown CSS property")) << ludorax::WideToUtf8(line);
      EXPECT_EQ(std::wstring::npos, line.find(L"error")) << ludorax::WideToUtf8(line);
    }
    // A menu answers only "clickTool" with one argument.
    for (const std::string& called : ViewCallsIn(ReadPageSource(menu))) EXPECT_EQ("clickTool/1", called);
  }

  for (const ludorax::ToolCommand& command : ludorax::kToolCommands) {
    const std::wstring id = command.id;
    bool covered = sent.count(id) != 0;
    if (command.action == ludorax::ToolAction::kFullScreen) {
      covered = std::any_of(sent.begin(), sent.end(), [&id](const std::wstring& s) { return s.find(id) != std::wstring::npos; });
    }
    // "... cur" is the state class of a button the page marks current.
    const std::wstring current = L" cur";
    if (!covered && id.size() > current.size() && id.compare(id.size() - current.size(), current.size(), current) == 0)
      covered = sent.count(id.substr(0, id.size() - current.size())) != 0;
    EXPECT_TRUE(covered) << ludorax::WideToUtf8(id);
  }
}

TEST(PopupPages, HaveTheTitleBarAndCallOnlyWhatTheirWindowAnswers) {
  const PopupPageCase cases[] = {
      {L"pop.html", {"#ptusername", "#notice"}, kBindNoticeFunctions},
      {L"popup2.html", {"#notice"}, kBindNoticeFunctions},
      {L"browser-popup.html", {"#browser-area"}, {}},
      {L"signin-popup.html", {"#browser-area"}, {}},
      {L"login.htm",
       {"#usernamelist", "#usernamelist1", "#loginuser", "#loginuser1", "#loginpass", "#loginpass1", "#rememberpass",
        "#rememberpass1", "#autologin", "#autologin1", "#logintip"},
       kLoginFunctions},
      {L"tourist.html", {"#reg_user", "#reg_pass"}, kGuestFunctions},
      {L"zf-bind.html", {"#div_tip", "#bind_user", "#bind_pass"}, kGuestFunctions},
      {L"setup.html",
       {"#autostart", "#autogame", "#quitmini", "#quitexit", "#bosskey", "#silentkey", "#fullscrkey", "#prtscrkey",
        "#datadir", "#downloaddir", "#tabs", "#panel0", "#panel1", "#panel2", "#panel3", "#speedtext", "#clean"},
       kPageWindowFunctions},
      {L"repair.html", {"#repairid0", "#repairid0 > div > h3", "#repairid0 > div > p"}, kPageWindowFunctions},
      {L"update.html", {"#page"}, kPageWindowFunctions},
      {L"password.html", {"#page"}, kPageWindowFunctions},
      {L"about.html", {"#page"}, kPageWindowFunctions},
      {L"switch-user.html", {"#page"}, kPageWindowFunctions},
      {L"sub-account.html", {"#browser-area"}, kPageWindowFunctions},
      {L"notice.html", {"#page"}, kPageWindowFunctions},
      {L"game-message.html", {"#msg0", "#msg2", "#msg3", "#msg4"}, kPageWindowFunctions},
      {L"reminder.html",
       {"#gamename ul", "#severname ul", "#curgamename", "#curservername", "#curday", "#curday0", "#curday1",
        "#curday2", "#curday3", "#curday4", "#curday5", "#curday6", "#curday7", "#curhour", "#curmin", "#curremark",
        "#clocksound", "#errormsg", "#noclock", "#editclock", "#haveclock", "#clockexist > div > p",
        "#clockexist > div > div > span"},
       kPageWindowFunctions},
      {L"alarm.html", {"#remark", "#gamename", "#servername"}, {}},
  };
  for (const PopupPageCase& c : cases) {
    SCOPED_TRACE(ludorax::WideToUtf8(c.page));
    TraceCapture trace;
    HeadlessDocument doc;
    Recorder loading;  // what the page's scripts call while it loads
    ASSERT_TRUE(Api().SciterWindowAttachEventHandler(doc.Get(), RecordCalls, &loading, ENGINE_EVENTS_ALL));
    const std::wstring url = std::wstring(L"file://") + LUDORAX_BIN_DIR + L"\\res\\html\\" + c.page;
    ASSERT_TRUE(Api().SciterLoadFile(doc.Get(), url.c_str()));
    for (const std::string& call : loading.calls) {
      const std::string nameAndCount = call.substr(0, call.find(':'));
      EXPECT_NE(c.answered.end(), std::find(c.answered.begin(), c.answered.end(), nameAndCount)) << call;
    }
    const ElementHandle root = Root(doc.Get());
    for (const char* id : {"title", "#title-icon", "#title-text", "#btn_close"}) EXPECT_NE(nullptr, Select(root, id)) << id;
    for (const char* id : c.elements) EXPECT_NE(nullptr, Select(root, id)) << id;
    EXPECT_EQ(L"view.close()", Attribute(Select(root, "#btn_close"), "onclick"));
    for (const auto& line : trace.Lines()) {
      EXPECT_EQ(std::wstring::npos, line.find(L"unknown CSS property")) << ludorax::WideToUtf8(line);
      EXPECT_EQ(std::wstring::npos, line.find(L"error")) << ludorax::WideToUtf8(line);
    }

    for (const std::string& called : ViewCallsIn(PageSources(c.page))) {
      if (called == "close/0") continue;  // the engine's own: the window closes as by its close mark
      EXPECT_NE(c.answered.end(), std::find(c.answered.begin(), c.answered.end(), called)) << called;
    }
  }
}

// Every page that ships, loaded as its window loads it: no script error and no CSS
// property the engine does not know, whichever window shows it.
TEST(ShippedPages, EveryPageLoadsWithoutScriptErrorOrUnknownCssProperty) {
  size_t pages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(LUDORAX_BIN_DIR L"/res/html")) {
    const std::wstring extension = entry.path().extension().wstring();
    if (extension != L".html" && extension != L".htm") continue;
    const std::wstring page = entry.path().filename().wstring();
    SCOPED_TRACE(ludorax::WideToUtf8(page));
    ++pages;
    TraceCapture trace;
    HeadlessDocument doc;
    Recorder calls;  // answers what the page asks of its window while it loads
    ASSERT_TRUE(Api().SciterWindowAttachEventHandler(doc.Get(), RecordCalls, &calls, ENGINE_EVENTS_ALL));
    EXPECT_TRUE(Api().SciterLoadFile(doc.Get(), (std::wstring(L"file://") + LUDORAX_BIN_DIR + L"\\res\\html\\" + page).c_str()));
    for (const auto& line : trace.Lines()) {
      EXPECT_EQ(std::wstring::npos, line.find(L"unknown CSS property")) << ludorax::WideToUtf8(line);
      EXPECT_EQ(std::wstring::npos, line.find(L"error")) << ludorax::WideToUtf8(line);
    }
  }
  EXPECT_NE(pages, 0u);  // the folder was found
}

// The faces that the shipped pages (font-family, and the font shorthand after its size)
// and the installer skins name: each must have a font in the prefix, installed or mapped
// onto an installed one. A face without either draws Chinese text as boxes.
std::vector<std::wstring> FamiliesIn(const std::string& list) {
  std::vector<std::wstring> families;
  for (size_t start = 0; start <= list.size();) {
    const size_t comma = std::min(list.find(',', start), list.size());
    const std::string family = list.substr(start, comma - start);
    const size_t first = family.find_first_not_of(" \t\r\n\"'");
    const size_t last = family.find_last_not_of(" \t\r\n\"'");
    const std::string name = first == std::string::npos ? std::string() : family.substr(first, last - first + 1);
    // The engine draws the generic families with a default face of its own.
    if (!name.empty() && name != "sans-serif" && name != "serif") families.push_back(ludorax::Utf8ToWide(name));
    start = comma + 1;
  }
  return families;
}

std::vector<std::wstring> FacesNamedIn(const std::string& styles) {
  static const std::regex declaration(R"((font-family|font)\s*:\s*([^;}]+))");
  static const std::regex size(R"(\d+(\.\d+)?(px|pt|em|rem|%)(\s*/\s*\S+)?\s+)");
  std::vector<std::wstring> faces;
  for (std::sregex_iterator it(styles.begin(), styles.end(), declaration), end; it != end; ++it) {
    std::string list = (*it)[2];
    if ((*it)[1] == "font") {  // the families follow the size
      std::smatch found;
      if (!std::regex_search(list, found, size)) continue;
      list = found.suffix();
    }
    for (std::wstring& face : FamiliesIn(list)) faces.push_back(std::move(face));
  }
  return faces;
}

int CALLBACK NoteFamilyFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

// What GDI knows by that family name: an installed font, or one that the prefix's font
// substitutes put in its place.
bool HasFont(const std::wstring& face) {
  LOGFONTW font{};
  font.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(font.lfFaceName, face.c_str(), LF_FACESIZE);
  ludorax::WindowDc screen(nullptr);
  bool found = false;
  ::EnumFontFamiliesExW(screen.Get(), &font, NoteFamilyFound, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

TEST(PageFaces, EveryFaceThePagesAndSkinsNameHasAFont) {
  ASSERT_FALSE(HasFont(L"Ludorax No Such Face"));  // the check can fail
  std::vector<std::wstring> faces{ludorax::installer::kSkinFontFace};
  for (const auto& entry : std::filesystem::recursive_directory_iterator(LUDORAX_SOURCE_DIR L"/res/html")) {
    const std::wstring extension = entry.path().extension().wstring();
    if (extension != L".css" && extension != L".html" && extension != L".htm") continue;
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (std::wstring& face : FacesNamedIn(text)) faces.push_back(std::move(face));
  }
  ASSERT_GT(faces.size(), 1u);
  for (const std::wstring& face : faces) {
    EXPECT_TRUE(HasFont(face)) << "no font for the face \"" << ludorax::WideToUtf8(face)
                               << "\": map it in cmake/wine-prefix.reg";
  }
}

}  // namespace
