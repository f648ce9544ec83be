// The portal of the pop-up tests (TestPortal: a local server, and the config.xml and test
// page written beside the test program), and the main window and users that the pop-up
// tests share.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

namespace ludorax {
class window;
}

namespace ludorax::testing {

// The main window's title in that configuration (FindMainWindow looks for it).
inline constexpr wchar_t kPopupTestMainTitle[] = L"Ludorax popup test";
inline constexpr int kPopupTestMainWidth = 900;
inline constexpr int kPopupTestMainHeight = 600;
// The test page that pop-up type 8 shows: "#close" calls view.close() when clicked.
inline constexpr int kCloseTestPopupType = 8;
inline constexpr POINT kCloseTestPoint = {20, 15};

// Logs a portal user in, as a login reply would.
bool LogInTestUser();
// Logs out and forgets the test user.
void ForgetTestUser();

// A main window of that configuration's title for each test, made as the program makes it
// (its silent login done), and gone with the test user afterwards.
class PopupMainWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<window> main_;
};

}  // namespace ludorax::testing
