// The skin model: INI files read into controls, the page skin's lists, and attaching
// controls to real windows.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "InstallerTestSupport.h"
#include "installer/CtrlButton.h"
#include "installer/CtrlCMD.h"
#include "installer/CtrlCheckBox.h"
#include "installer/CtrlDlg.h"
#include "installer/CtrlEditor.h"
#include "installer/CtrlGallery.h"
#include "installer/CtrlLine.h"
#include "installer/CtrlNavigate.h"
#include "installer/CtrlProgress.h"
#include "installer/CtrlRect.h"
#include "installer/CtrlText.h"
#include "installer/NamedArrayStore.h"
#include "installer/NavigateStepMap.h"
#include "installer/PageSkin.h"
#include "installer/SkinFolder.h"

namespace {

using namespace ludorax::installer;

class PageSkinTest : public ::testing::Test {
 protected:
  void SetUp() override { SkinFolder::Instance().Set(skin_.Path()); }

  // Loads text as a skin INI of the skin folder.
  void Load(CPageSkin& skin, const std::wstring& ini, const std::wstring& name = L"page.ini") {
    installer_test::WriteIni(skin_, name, ini);
    skin.Clear();
    skin.Load(name);
  }

  template <typename T>
  static const T& As(const CPageSkin& skin, std::size_t i) {
    const auto* control = dynamic_cast<const T*>(skin.Controls().at(i).get());
    if (!control) throw std::runtime_error("control of another class");
    return *control;
  }

  TempFolder skin_;
  TempFolder outside_;  // a sibling of the skin folder
};

const wchar_t kEveryKey[] =
    L"[controls]\r\nnum=12\r\n"
    L"[ctrl0]\r\ntype=dlg\r\nimage=bg.bmp\r\ntitleleft=10\r\ntitletop=2\r\ntitlewidth=200\r\ntitleheight=20\r\n"
    L"nclientheight=30\r\nclosemapctrl=108\r\ncenter=1\r\nwidth=300\r\nheight=200\r\n"
    L"[ctrl1]\r\ntype=button\r\ntypeext=min\r\nctrlid=104\r\nimagen=n.png\r\nimageh=h.png\r\nimagep=p.png\r\n"
    L"imaged=d.png\r\nfocusstatus=0\r\nbtntextncolor=1\r\nbtntexthcolor=2\r\nbtntextpcolor=3\r\nbtntextdcolor=4\r\n"
    L"btntextfcolor=5\r\nposx=11\r\nposy=12\r\nwidth=13\r\nheight=14\r\nshow=0\r\nadjustpos=0\r\nadjustsize=0\r\n"
    L"text=最小化\r\nusecfgtext=1\r\ntextcolor=255\r\ntextsize=12\r\nfocus=1\r\n"
    L"[ctrl2]\r\ntype=cmd\r\nctrlid=50\r\nnavigatestep=2\r\ndisable=1\r\n"
    L"[ctrl3]\r\ntype=text\r\nctrlid=110\r\nimage=t.png\r\nprogress=1\r\n"
    L"[ctrl4]\r\ntype=editor\r\nctrlid=111\r\ntextfile=licence.txt\r\n"
    L"[ctrl5]\r\ntype=progress\r\nctrlid=112\r\nimagel=l.png\r\nimagem=m.png\r\nimager=r.png\r\n"
    L"fillimagel=fl.png\r\nfillimagem=fm.png\r\nfillimager=fr.png\r\n"
    L"[ctrl6]\r\ntype=gallery\r\nctrlid=113\r\nimage0=g0.png\r\nimage1=g1.png\r\nimage2=g2.png\r\nimage3=g3.png\r\n"
    L"image4=g4.png\r\ntime=3000\r\nimageposx=1\r\nimageposy=2\r\nimagewidth=30\r\nimageheight=40\r\n"
    L"[ctrl7]\r\ntype=navigate\r\nctrlid=50\r\ntabnum=3\r\ntab0=欢迎\r\ntab1=Options\r\ntab2=Finish\r\n"
    L"imagearrow=a.png\r\nimagearrowsel=as.png\r\ntextselcolor=7\r\ntextselsize=20\r\ntabspacing=12\r\n"
    L"[ctrl8]\r\ntype=line\r\nlinecolor=8\r\n"
    L"[ctrl9]\r\ntype=rect\r\nlinecolor=9\r\n"
    L"[ctrl10]\r\ntype=checkbox\r\nctrlid=120\r\nimageu=u.png\r\nimagec=c.png\r\n"
    L"[ctrl11]\r\ntype=button\r\ntypeext=close\r\nctrlid=105\r\n";

TEST_F(PageSkinTest, ReadsEveryKeyOfEveryControlType) {
  CPageSkin skin;
  Load(skin, kEveryKey);
  EXPECT_EQ(skin.IniName(), L"page.ini");

  ASSERT_NE(skin.Dlg(), nullptr);
  const auto& dlg = skin.Dlg()->DlgKeys();
  EXPECT_EQ(dlg.image, L"bg.bmp");
  EXPECT_EQ(dlg.titleLeft, 10);
  EXPECT_EQ(dlg.titleTop, 2);
  EXPECT_EQ(dlg.titleWidth, 200);
  EXPECT_EQ(dlg.titleHeight, 20);
  EXPECT_EQ(dlg.captionHeight, 30);
  EXPECT_EQ(dlg.closeMapControl, 108);
  EXPECT_TRUE(dlg.center);
  EXPECT_EQ(skin.Dlg()->Common().width, 300);

  ASSERT_EQ(skin.Controls().size(), 11u);  // the dlg entry is not among them
  const ControlKind kinds[] = {ControlKind::kButton,   ControlKind::kCmd,     ControlKind::kText,
                               ControlKind::kEditor,   ControlKind::kProgress, ControlKind::kGallery,
                               ControlKind::kNavigate, ControlKind::kLine,    ControlKind::kRect,
                               ControlKind::kCheckBox, ControlKind::kButton};
  for (std::size_t i = 0; i < 11; ++i) EXPECT_EQ(skin.Controls()[i]->Kind(), kinds[i]) << i;

  const auto& button = As<CCtrlButton>(skin, 0);
  const CtrlCommon& common = button.Common();
  EXPECT_EQ(common.typeExt, TypeExt::kMin);
  EXPECT_EQ(common.controlId, 104);
  EXPECT_EQ(common.posX, 11);
  EXPECT_EQ(common.posY, 12);
  EXPECT_EQ(common.width, 13);
  EXPECT_EQ(common.height, 14);
  EXPECT_FALSE(common.show);
  EXPECT_FALSE(common.adjustPos);
  EXPECT_FALSE(common.adjustSize);
  EXPECT_EQ(common.text, L"最小化");
  EXPECT_TRUE(common.useIniText);
  EXPECT_EQ(common.textColor, 255u);
  EXPECT_EQ(common.textSize, 12);
  EXPECT_TRUE(common.focus);
  EXPECT_EQ(button.ButtonKeys().imageNormal, L"n.png");
  EXPECT_EQ(button.ButtonKeys().imageHot, L"h.png");
  EXPECT_EQ(button.ButtonKeys().imagePressed, L"p.png");
  EXPECT_EQ(button.ButtonKeys().imageDisabled, L"d.png");
  EXPECT_FALSE(button.ButtonKeys().focusStatus);
  EXPECT_EQ(button.ButtonKeys().textColors, (std::array<COLORREF, 5>{1, 2, 3, 4, 5}));

  EXPECT_EQ(As<CCtrlCMD>(skin, 1).CmdKeys().navigateStep, 2);
  EXPECT_TRUE(As<CCtrlCMD>(skin, 1).CmdKeys().disable);
  EXPECT_EQ(As<CCtrlText>(skin, 2).TextKeys().image, L"t.png");
  EXPECT_TRUE(As<CCtrlText>(skin, 2).TextKeys().progress);
  EXPECT_EQ(As<CCtrlEditor>(skin, 3).EditorKeys().textFile, L"licence.txt");
  const auto& progress = As<CCtrlProgress>(skin, 4).ProgressKeys();
  EXPECT_EQ(progress.barLeft + progress.barMiddle + progress.barRight, L"l.pngm.pngr.png");
  EXPECT_EQ(progress.fillLeft + progress.fillMiddle + progress.fillRight, L"fl.pngfm.pngfr.png");
  const auto& gallery = As<CCtrlGallery>(skin, 5).GalleryKeys();
  EXPECT_EQ(gallery.images[0], L"g0.png");
  EXPECT_EQ(gallery.images[4], L"g4.png");
  EXPECT_EQ(gallery.intervalMs, 3000);
  EXPECT_EQ(gallery.imageRect.left, 1);
  EXPECT_EQ(gallery.imageRect.top, 2);
  EXPECT_EQ(gallery.imageRect.right, 30);
  EXPECT_EQ(gallery.imageRect.bottom, 40);
  const auto& navigate = As<CCtrlNavigate>(skin, 6).NavigateKeys();
  EXPECT_EQ(navigate.tabCount, 3);
  EXPECT_EQ(navigate.tabs[0], L"欢迎");
  EXPECT_EQ(navigate.tabs[2], L"Finish");
  EXPECT_EQ(navigate.arrow, L"a.png");
  EXPECT_EQ(navigate.arrowSelected, L"as.png");
  EXPECT_EQ(navigate.selectedColor, 7u);
  EXPECT_EQ(navigate.selectedSize, 20);
  EXPECT_EQ(navigate.tabSpacing, 12);
  EXPECT_EQ(As<CCtrlLine>(skin, 7).LineColor(), 8u);
  EXPECT_EQ(As<CCtrlRect>(skin, 8).LineColor(), 9u);
  EXPECT_EQ(As<CCtrlCheckBox>(skin, 9).CheckBoxKeys().imageUnchecked, L"u.png");
  EXPECT_EQ(As<CCtrlCheckBox>(skin, 9).CheckBoxKeys().imageChecked, L"c.png");
}

TEST_F(PageSkinTest, MissingKeysTakeTheirDefaults) {
  CPageSkin skin;
  Load(skin,
       L"[controls]\r\nnum=11\r\n[ctrl0]\r\ntype=dlg\r\n[ctrl1]\r\ntype=button\r\n[ctrl2]\r\ntype=cmd\r\n"
       L"[ctrl3]\r\ntype=text\r\n[ctrl4]\r\ntype=editor\r\n[ctrl5]\r\ntype=progress\r\n[ctrl6]\r\ntype=gallery\r\n"
       L"[ctrl7]\r\ntype=navigate\r\n[ctrl8]\r\ntype=line\r\n[ctrl9]\r\ntype=rect\r\n[ctrl10]\r\ntype=checkbox\r\n");
  ASSERT_NE(skin.Dlg(), nullptr);
  const auto& dlg = skin.Dlg()->DlgKeys();
  EXPECT_EQ(dlg.image, L"");
  EXPECT_EQ(std::make_tuple(dlg.titleLeft, dlg.titleTop, dlg.titleWidth, dlg.titleHeight), std::make_tuple(46, 0, 500, 32));
  EXPECT_EQ(dlg.captionHeight, 40);
  EXPECT_EQ(dlg.closeMapControl, -1);
  EXPECT_FALSE(dlg.center);

  ASSERT_EQ(skin.Controls().size(), 10u);
  for (const auto& control : skin.Controls()) {
    const CtrlCommon& c = control->Common();
    SCOPED_TRACE(static_cast<int>(control->Kind()));
    EXPECT_EQ(c.typeExt, TypeExt::kOther);
    EXPECT_EQ(c.controlId, -1);
    EXPECT_EQ(std::make_tuple(c.posX, c.posY, c.width, c.height), std::make_tuple(0, 0, 0, 0));
    EXPECT_TRUE(c.show);
    EXPECT_TRUE(c.adjustPos);
    EXPECT_TRUE(c.adjustSize);
    EXPECT_FALSE(c.useIniText);
    EXPECT_FALSE(c.focus);
    EXPECT_EQ(c.text, L"");
    EXPECT_EQ(c.textColor, 15119430u);
    EXPECT_EQ(c.textSize, 16);
  }
  EXPECT_TRUE(As<CCtrlButton>(skin, 0).ButtonKeys().focusStatus);
  EXPECT_EQ(As<CCtrlButton>(skin, 0).ButtonKeys().textColors[4], 16777215u);
  EXPECT_EQ(As<CCtrlCMD>(skin, 1).CmdKeys().navigateStep, -1);
  EXPECT_FALSE(As<CCtrlCMD>(skin, 1).CmdKeys().disable);
  EXPECT_FALSE(As<CCtrlText>(skin, 2).TextKeys().progress);
  EXPECT_EQ(As<CCtrlGallery>(skin, 5).GalleryKeys().intervalMs, 2000);
  const auto& navigate = As<CCtrlNavigate>(skin, 6).NavigateKeys();
  EXPECT_EQ(navigate.tabCount, 0);
  EXPECT_EQ(navigate.selectedColor, 15119430u);
  EXPECT_EQ(navigate.selectedSize, 16);
  EXPECT_EQ(navigate.tabSpacing, 30);
  EXPECT_EQ(As<CCtrlLine>(skin, 7).LineColor(), 15263976u);
  EXPECT_EQ(As<CCtrlRect>(skin, 8).LineColor(), 15263976u);
}

TEST_F(PageSkinTest, BadValuesReadAsTheirLeadingNumberAndNamesIgnoreCase) {
  struct Case {
    const wchar_t* name;
    const wchar_t* lines;
    bool (*check)(const CCtrlBase&);
  };
  const Case cases[] = {
      {L"id with letters", L"ctrlid=abc", [](const CCtrlBase& c) { return c.ControlId() == 0; }},
      {L"id with a unit", L"ctrlid= 12px", [](const CCtrlBase& c) { return c.ControlId() == 12; }},
      {L"negative position", L"posx=-5", [](const CCtrlBase& c) { return c.Common().posX == -5; }},
      {L"hex colour reads as 0", L"textcolor=0x00FF", [](const CCtrlBase& c) { return c.Common().textColor == 0u; }},
      {L"huge size saturates", L"textsize=99999999999", [](const CCtrlBase& c) { return c.Common().textSize == INT_MAX; }},
      {L"flag written as a word is off", L"show=yes", [](const CCtrlBase& c) { return !c.Common().show; }},
      {L"empty flag keeps its default", L"show=", [](const CCtrlBase& c) { return c.Common().show; }},
      {L"flag of 2 is on", L"focus=2", [](const CCtrlBase& c) { return c.Common().focus; }},
      {L"typeext in capitals", L"typeext=CLOSE", [](const CCtrlBase& c) { return c.Common().typeExt == TypeExt::kClose; }},
      {L"typeext mixed case", L"typeext=ParentWnd",
       [](const CCtrlBase& c) { return c.Common().typeExt == TypeExt::kParentWnd; }},
      {L"unknown typeext", L"typeext=sideways", [](const CCtrlBase& c) { return c.Common().typeExt == TypeExt::kOther; }},
      {L"type in capitals", L"", [](const CCtrlBase& c) { return c.Kind() == ControlKind::kButton; }},
      {L"key in capitals", L"CTRLID=7", [](const CCtrlBase& c) { return c.ControlId() == 7; }},
      {L"blanks around the equals sign", L"ctrlid = 8 ", [](const CCtrlBase& c) { return c.ControlId() == 8; }},
      {L"the first of two equal keys", L"ctrlid=9\r\nctrlid=10", [](const CCtrlBase& c) { return c.ControlId() == 9; }},
      {L"one pair of quotes goes", L"text=\" a \"b\" \"", [](const CCtrlBase& c) { return c.Common().text == L" a \"b\" "; }},
      {L"an unmatched quote stays", L"text='abc", [](const CCtrlBase& c) { return c.Common().text == L"'abc"; }},
      {L"a line without a value", L"text", [](const CCtrlBase& c) { return c.Common().text.empty(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
    CPageSkin skin;
    Load(skin, std::wstring(L"[controls]\r\nnum=1\r\n[ctrl0]\r\ntype=BuTToN\r\n") + c.lines + L"\r\n");
    ASSERT_EQ(skin.Controls().size(), 1u);
    EXPECT_TRUE(c.check(*skin.Controls()[0]));
  }
}

TEST_F(PageSkinTest, StepCountAboveNineOrBelowZeroShowsNoSteps) {
  const std::pair<const wchar_t*, int> cases[] = {{L"9", 9}, {L"10", 0}, {L"-1", 0}, {L"3x", 3}};
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(value)));
    CPageSkin skin;
    Load(skin, std::wstring(L"[controls]\r\nnum=1\r\n[ctrl0]\r\ntype=navigate\r\ntab8=last\r\ntabnum=") + value + L"\r\n");
    EXPECT_EQ(As<CCtrlNavigate>(skin, 0).NavigateKeys().tabCount, expected);
  }
}

TEST_F(PageSkinTest, NoControlsWithoutAUsableCount) {
  installer_test::WriteIni(outside_, L"outside.ini", L"[controls]\r\nnum=1\r\n[ctrl0]\r\ntype=dlg\r\n");
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"num of 0", L"[controls]\r\nnum=0\r\n[ctrl0]\r\ntype=button\r\n"},
      {L"no controls section", L"[ctrl0]\r\ntype=button\r\n"},
      {L"negative num", L"[controls]\r\nnum=-3\r\n[ctrl0]\r\ntype=button\r\n"},
      {L"num larger than the sections", L"[controls]\r\nnum=4\r\n"},
  };
  for (const auto& [name, ini] : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
    CPageSkin skin;
    Load(skin, ini);
    EXPECT_TRUE(skin.Controls().empty());
    EXPECT_EQ(skin.Dlg(), nullptr);
  }
  const std::wstring outsideName = L"..\\" + installer_test::FolderName(outside_) + L"\\outside.ini";
  for (const std::wstring& name : {std::wstring(L"missing.ini"), outsideName}) {
    SCOPED_TRACE(testing::PrintToString(name));
    CPageSkin skin;
    skin.Load(name);
    EXPECT_TRUE(skin.Controls().empty());
    EXPECT_EQ(skin.Dlg(), nullptr);
  }
  // The same file read from its own folder does have a dlg entry.
  SkinFolder::Instance().Set(outside_.Path());
  CPageSkin inside;
  inside.Load(L"outside.ini");
  EXPECT_NE(inside.Dlg(), nullptr);

  CPageSkin unnamed;
  unnamed.Load(L"");
  EXPECT_EQ(unnamed.IniName(), L"");
}

TEST_F(PageSkinTest, UnknownTypesAreSkippedWithoutShiftingTheOthers) {
  CPageSkin skin;
  Load(skin,
       L"[controls]\r\nnum=3\r\n[ctrl0]\r\ntype=button\r\nctrlid=1\r\n[ctrl1]\r\ntype=slider\r\nctrlid=2\r\n"
       L"[ctrl2]\r\ntype=checkbox\r\nctrlid=3\r\n");
  ASSERT_EQ(skin.Controls().size(), 2u);
  EXPECT_EQ(skin.Controls()[0]->ControlId(), 1);
  EXPECT_EQ(skin.Controls()[1]->ControlId(), 3);
}

TEST_F(PageSkinTest, ControlsJoinTheListsTheirCapabilitiesName) {
  CPageSkin skin;
  Load(skin, kEveryKey);
  const auto& controls = skin.Controls();
  EXPECT_EQ(skin.OwnerDrawn(), (std::vector<CCtrlBase*>{controls[0].get(), controls[2].get(), controls[10].get()}));
  EXPECT_EQ(skin.CtlColorIds(), std::vector<int>{111});
  EXPECT_EQ(skin.ParentPainted(), (std::vector<CCtrlBase*>{controls[6].get(), controls[7].get(), controls[8].get()}));
  EXPECT_EQ(skin.MinimizeId(), 104);
  EXPECT_EQ(skin.CloseIds(), std::vector<int>{105});
  EXPECT_TRUE(skin.IsCloseId(105));
  EXPECT_FALSE(skin.IsCloseId(104));
  EXPECT_TRUE(skin.IsCtlColorId(111));
  EXPECT_TRUE(skin.IsOwnerDrawnControl(110, nullptr));
  EXPECT_FALSE(skin.IsOwnerDrawnControl(111, nullptr));
  ASSERT_EQ(skin.CommandMap().size(), 1u);
  EXPECT_EQ(skin.CommandMap().at(120), controls[9].get());

  skin.Clear();
  EXPECT_TRUE(skin.Controls().empty());
  EXPECT_EQ(skin.Dlg(), nullptr);
  EXPECT_EQ(skin.MinimizeId(), -1);
  EXPECT_TRUE(skin.OwnerDrawn().empty());
  EXPECT_TRUE(skin.CommandMap().empty());
}

TEST_F(PageSkinTest, ControlsWithoutAnIdStayOffTheIdLists) {
  CPageSkin skin;
  Load(skin,
       L"[controls]\r\nnum=5\r\n[ctrl0]\r\ntype=button\r\ntypeext=close\r\nctrlid=-1\r\n"
       L"[ctrl1]\r\ntype=text\r\n[ctrl2]\r\ntype=editor\r\n"
       L"[ctrl3]\r\ntype=checkbox\r\nctrlid=7\r\n[ctrl4]\r\ntype=checkbox\r\nctrlid=7\r\n");
  EXPECT_TRUE(skin.OwnerDrawn().empty());
  EXPECT_TRUE(skin.CloseIds().empty());
  EXPECT_TRUE(skin.CtlColorIds().empty());
  // Two check boxes with one id: only the later handles its commands.
  ASSERT_EQ(skin.CommandMap().size(), 1u);
  EXPECT_EQ(skin.CommandMap().at(7), skin.Controls()[4].get());
  EXPECT_TRUE(skin.DispatchCommand(BN_CLICKED, 7, nullptr));
  EXPECT_FALSE(skin.DispatchCommand(BN_SETFOCUS, 7, nullptr));
  EXPECT_FALSE(skin.DispatchCommand(BN_CLICKED, 8, nullptr));
}

}  // namespace
