// Subclassing a window by an object: who sees a message, and that every window gets its
// own procedure back whatever order the objects let go in, with no call into an object
// that is gone.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "InstallerTestSupport.h"
#include "installer/SubClassWndBase.h"

namespace {

using ludorax::installer::CSubClassWndBase;
using installer_test::LoggedMessage;
using installer_test::MessageLog;
using installer_test::TestWindow;

constexpr UINT kHandled = WM_APP + 10;    // the subclass answers it with its own number
constexpr UINT kPassed = WM_APP + 11;     // the subclass notes it and passes it on
constexpr UINT kThrows = WM_APP + 12;     // the subclass's handler throws
constexpr UINT kLetsGo = WM_APP + 13;     // the subclass lets go of the window while handling it
constexpr UINT kSendsInner = WM_APP + 14; // the subclass sends kHandled to its window first

// What the subclasses saw, by their number; a call into a destroyed one would show here.
std::vector<std::pair<int, UINT>> g_seen;

class Recorder : public CSubClassWndBase {
 public:
  explicit Recorder(int number) : number_(number) {}
  ~Recorder() override { RestoreFormerProcedure(); }
  bool Unsubclass() override {
    RestoreFormerProcedure();
    return true;
  }
  int subclassedCalls = 0;

 protected:
  bool ProcessWindowMessage(HWND window, UINT message, WPARAM, LPARAM, LRESULT& result, DWORD) override {
    if (message < WM_APP) return false;
    g_seen.emplace_back(number_, message);
    switch (message) {
      case kHandled:
        result = number_;
        return true;
      case kThrows:
        throw std::runtime_error("handler failed");
      case kLetsGo:
        Unsubclass();
        return false;
      case kSendsInner: {
        const LRESULT inner = ::SendMessageW(window, kHandled, 0, 0);
        result = inner * 100 + number_;
        return true;
      }
      default:
        return false;
    }
  }
  void OnSubclassed() override { ++subclassedCalls; }

 private:
  int number_;
};

class SubClassWndBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_seen.clear();
    MessageLog::Clear();
  }
  WNDPROC Procedure(HWND window) const {
    return reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window, GWLP_WNDPROC));
  }
  TestWindow window_{nullptr, 0, 0, 0, 50, 50, installer_test::RecordingClass()};
};

TEST_F(SubClassWndBaseTest, TheObjectSeesMessagesFirstAndPassesOnWhatItDoesNotHandle) {
  const WNDPROC original = Procedure(window_.Get());
  Recorder recorder(1);
  ASSERT_TRUE(recorder.SubclassWindow(window_.Get()));
  EXPECT_EQ(recorder.subclassedCalls, 1);
  EXPECT_EQ(recorder.Window(), window_.Get());
  EXPECT_EQ(recorder.FormerProcedure(), original);
  EXPECT_NE(Procedure(window_.Get()), original);

  EXPECT_EQ(::SendMessageW(window_.Get(), kHandled, 0, 0), 1);
  EXPECT_EQ(MessageLog::Count(window_.Get(), kHandled), 0);
  ::SendMessageW(window_.Get(), kPassed, 7, 8);
  EXPECT_EQ(MessageLog::Last(window_.Get(), kPassed).wParam, 7u);
  // A message sent while one is being handled answers for itself.
  EXPECT_EQ(::SendMessageW(window_.Get(), kSendsInner, 0, 0), 101);
  // An exception stays inside: the message goes on to the window's own procedure.
  ::SendMessageW(window_.Get(), kThrows, 0, 0);
  EXPECT_EQ(MessageLog::Count(window_.Get(), kThrows), 1);

  // A second window needs the first let go; a window that does not exist is refused.
  TestWindow other(nullptr, 0, 0, 0, 10, 10, installer_test::RecordingClass());
  ASSERT_TRUE(recorder.SubclassWindow(other.Get()));
  EXPECT_EQ(Procedure(window_.Get()), original);
  EXPECT_EQ(recorder.Window(), other.Get());
  EXPECT_FALSE(recorder.SubclassWindow(reinterpret_cast<HWND>(0x12345)));
  EXPECT_FALSE(recorder.SubclassWindow(nullptr));
  recorder.Unsubclass();
  EXPECT_EQ(Procedure(other.Get()), original);
  EXPECT_EQ(recorder.Window(), nullptr);
}

TEST_F(SubClassWndBaseTest, AWindowOfAnotherProcessIsRefused) {
  HWND desktop = ::GetDesktopWindow();
  const WNDPROC before = Procedure(desktop);
  Recorder recorder(1);
  EXPECT_FALSE(recorder.SubclassWindow(desktop));
  EXPECT_EQ(recorder.Window(), nullptr);
  EXPECT_EQ(Procedure(desktop), before);
}

TEST_F(SubClassWndBaseTest, TwoObjectsOnOneWindowLetGoInEitherOrder) {
  for (const bool lowerFirst : {true, false}) {
    SCOPED_TRACE(lowerFirst ? "lower lets go first" : "upper lets go first");
    g_seen.clear();
    const WNDPROC original = Procedure(window_.Get());
    auto lower = std::make_unique<Recorder>(1);
    auto upper = std::make_unique<Recorder>(2);
    ASSERT_TRUE(lower->SubclassWindow(window_.Get()));
    ASSERT_TRUE(upper->SubclassWindow(window_.Get()));
    ::SendMessageW(window_.Get(), kPassed, 0, 0);
    EXPECT_EQ(g_seen, (std::vector<std::pair<int, UINT>>{{2, kPassed}, {1, kPassed}}));

    // The first to go is destroyed at once: nothing may call it afterwards.
    (lowerFirst ? lower : upper).reset();
    g_seen.clear();
    EXPECT_EQ(::SendMessageW(window_.Get(), kHandled, 0, 0), lowerFirst ? 2 : 1);
    ::SendMessageW(window_.Get(), kPassed, 0, 0);
    EXPECT_EQ(MessageLog::Last(window_.Get(), kPassed).message, kPassed);
    (lowerFirst ? upper : lower).reset();
    EXPECT_EQ(Procedure(window_.Get()), original);
    g_seen.clear();
    ::SendMessageW(window_.Get(), kPassed, 0, 0);
    EXPECT_TRUE(g_seen.empty());
  }
}

TEST_F(SubClassWndBaseTest, AnObjectMayLetGoWhileHandlingAMessage) {
  const WNDPROC original = Procedure(window_.Get());
  Recorder recorder(1);
  ASSERT_TRUE(recorder.SubclassWindow(window_.Get()));
  ::SendMessageW(window_.Get(), kLetsGo, 3, 0);
  EXPECT_EQ(Procedure(window_.Get()), original);
  EXPECT_EQ(MessageLog::Last(window_.Get(), kLetsGo).wParam, 3u);  // still passed on
}

TEST_F(SubClassWndBaseTest, ADestroyedWindowIsForgottenAndItsLastMessagesPassOn) {
  for (const int objects : {1, 2}) {
    SCOPED_TRACE(objects);
    TestWindow doomed(nullptr, 0, 0, 0, 10, 10, installer_test::RecordingClass());
    HWND window = doomed.Get();
    Recorder lower(1);
    Recorder upper(2);
    ASSERT_TRUE(lower.SubclassWindow(window));
    if (objects == 2) {
      ASSERT_TRUE(upper.SubclassWindow(window));
      lower.Unsubclass();  // an orphan under upper, which the window's end frees
    }
    doomed.Destroy();
    EXPECT_EQ(MessageLog::Count(window, WM_NCDESTROY), 1);
    EXPECT_EQ(lower.Window(), nullptr);
    EXPECT_EQ(upper.Window(), nullptr);
  }
}

}  // namespace
