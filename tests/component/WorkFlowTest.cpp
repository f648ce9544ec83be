// Fiber workflows under Wine with a dispatch window of the test thread: the edge cases of
// waits, gates, timers, cancellation and the broadcast; the way to a pool thread and back;
// and the registered message posted by another process.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "WorkFlowTestWindow.h"
#include "component/AsyncWorkFlow.h"
#include "component/WaitCounter.h"
#include "component/WorkFlowDispatch.h"
#include "component/WorkFlowTimer.h"
#include "shared/Holders.h"
#include "tests/fixtures/ProcessStarter.h"
#include "tests/shared/MessagePump.h"

using namespace ludorax;
using namespace ludorax::testing;

namespace {

// Starts a workflow whose body is a callable of the test (which must outlive it).
template <typename Body>
HRESULT Start(Body& body, WorkFlowHandle* handle) {
  return StartWorkFlow({[](void* callable, CAsyncWorkFlow* flow) { (*static_cast<Body*>(callable))(flow); }, &body},
                       handle);
}

// Sets a flag when a workflow's frame goes, by return or by unwinding.
struct EndMark {
  bool* ended;
  ~EndMark() { *ended = true; }
};

// Counts the broadcasts of one message, wParam and lParam.
class BroadcastCounter : public CAsyncMsgHandler {
 public:
  BroadcastCounter(UINT message, WPARAM wParam) : message_(message), wParam_(wParam) { RegisterAsyncMsgHandler(this); }
  void OnMessage(const AsyncMessage* message) noexcept override {
    if (message && message->message == message_ && message->wParam == wParam_ && message->lParam == 0) ++count;
  }
  int count = 0;

 private:
  UINT message_;
  WPARAM wParam_;
};

// Records which handler got a message, and may leave the list while it does.
class Recorder : public CAsyncMsgHandler {
 public:
  Recorder(std::vector<int>* log, int id, bool leaves) : log_(log), id_(id), leaves_(leaves) {}
  void OnMessage(const AsyncMessage*) noexcept override {
    log_->push_back(id_);
    if (leaves_) Unlink();
  }

 private:
  std::vector<int>* log_;
  int id_;
  bool leaves_;
};

// A gate of one unit: holder A takes it and waits for `release`; waiters queue behind it.
struct GateScene {
  WaitCounter gate = 1;
  int release = 0;
  std::vector<std::string> log;
  std::deque<std::function<void(CAsyncWorkFlow*)>> bodies;  // live as long as their workflows

  HRESULT StartHolder(WorkFlowHandle* handle) {
    bodies.emplace_back([this](CAsyncWorkFlow* flow) {
      WaitCounterUnit unit(flow, &gate);
      log.push_back("A has");
      WaitForSignal(flow, &release);
      log.push_back("A done");
    });
    return Start(bodies.back(), handle);
  }
  HRESULT StartWaiter(const std::string& name, WorkFlowHandle* handle) {
    bodies.emplace_back([this, name](CAsyncWorkFlow* flow) {
      WaitCounterUnit unit(flow, &gate);
      log.push_back(name + " has");
    });
    return Start(bodies.back(), handle);
  }
};

class WorkFlow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_NE(WorkFlowTestWindow(), nullptr); }
};

TEST_F(WorkFlow, EdgeCases) {
  struct Case {
    const char* name;
    std::function<void()> run;
  } cases[] = {
      {"a workflow that never yields ends inside its start and frees its block",
       [] {
         int runs = 0;
         CAsyncWorkFlow* first = nullptr;
         CAsyncWorkFlow* second = nullptr;
         auto once = [&](CAsyncWorkFlow* flow) { ++runs, first = flow; };
         auto again = [&](CAsyncWorkFlow* flow) { second = flow; };
         WorkFlowHandle handle = nullptr;
         ASSERT_EQ(Start(once, &handle), S_OK);
         EXPECT_EQ(runs, 1);
         EXPECT_EQ(handle, nullptr);
         ASSERT_EQ(Start(again, nullptr), S_OK);
         EXPECT_EQ(second, first);  // taken from the free list
       }},
      {"two waiters on a one-unit gate: the second gets it when the first gives it back",
       [] {
         GateScene scene;
         WorkFlowHandle a = nullptr;
         WorkFlowHandle b = nullptr;
         ASSERT_EQ(scene.StartHolder(&a), S_OK);
         ASSERT_EQ(scene.StartWaiter("B", &b), S_OK);
         EXPECT_EQ(scene.log, (std::vector<std::string>{"A has"}));
         EXPECT_EQ(scene.gate, 0);
         BroadcastSignal(&scene.release);
         EXPECT_EQ(scene.log, (std::vector<std::string>{"A has", "A done", "B has"}));
         EXPECT_EQ(scene.gate, 1);
         EXPECT_EQ(a, nullptr);
         EXPECT_EQ(b, nullptr);
       }},
      {"two waiters on a one-unit gate: the holder cancelled gives the unit to the second",
       [] {
         GateScene scene;
         WorkFlowHandle a = nullptr;
         WorkFlowHandle b = nullptr;
         ASSERT_EQ(scene.StartHolder(&a), S_OK);
         ASSERT_EQ(scene.StartWaiter("B", &b), S_OK);
         CancelWorkFlow(&a);
         EXPECT_EQ(scene.log, (std::vector<std::string>{"A has", "B has"}));
         EXPECT_EQ(scene.gate, 1);
         EXPECT_EQ(a, nullptr);
         EXPECT_EQ(b, nullptr);
       }},
      {"a waiter cancelled before it got the unit gives nothing back",
       [] {
         GateScene scene;
         WorkFlowHandle a = nullptr;
         WorkFlowHandle b = nullptr;
         WorkFlowHandle c = nullptr;
         ASSERT_EQ(scene.StartHolder(&a), S_OK);
         ASSERT_EQ(scene.StartWaiter("B", &b), S_OK);
         ASSERT_EQ(scene.StartWaiter("C", &c), S_OK);
         CancelWorkFlow(&b);
         EXPECT_EQ(scene.gate, 0);
         EXPECT_EQ(scene.log, (std::vector<std::string>{"A has"}));  // no second holder
         BroadcastSignal(&scene.release);
         EXPECT_EQ(scene.log, (std::vector<std::string>{"A has", "A done", "C has"}));
         EXPECT_EQ(scene.gate, 1);
       }},
      {"a cancelled timer wait unwinds at once, kills its timer and signals its end once",
       [] {
         int ticks = 0;
         bool ended = false;
         UINT_PTR timerId = 0;
         auto ticking = [&](CAsyncWorkFlow* flow) {
           EndMark mark{&ended};
           WorkFlowTimer timer(20);
           timerId = reinterpret_cast<UINT_PTR>(&timer);
           for (;;) {
             WaitForMatch(flow, &timer);
             ++ticks;
           }
         };
         WorkFlowHandle handle = nullptr;
         BroadcastCounter endSignals(WorkFlowMessage(), reinterpret_cast<WPARAM>(&handle));
         ASSERT_EQ(Start(ticking, &handle), S_OK);
         ASSERT_TRUE(PumpUntil([&] { return ticks >= 2; }, 3000));
         CancelWorkFlow(&handle);
         EXPECT_TRUE(ended);
         EXPECT_EQ(handle, nullptr);
         EXPECT_FALSE(::KillTimer(WorkFlowTestWindow(), timerId));  // already gone
         const int ticksAtCancel = ticks;
         PumpFor(100);
         EXPECT_EQ(ticks, ticksAtCancel);
         EXPECT_EQ(endSignals.count, 1);
       }},
      {"a handler that leaves the list inside OnMessage does not stop the broadcast",
       [] {
         std::vector<int> log;
         Recorder second(&log, 2, false);
         Recorder first(&log, 1, true);
         RegisterAsyncMsgHandler(&second);
         RegisterAsyncMsgHandler(&first);
         BroadcastAsyncMessage(WM_APP + 5, 0, 0);
         BroadcastAsyncMessage(WM_APP + 5, 0, 0);
         EXPECT_EQ(log, (std::vector<int>{1, 2, 2}));
       }},
      {"a workflow timer's ticks reach their waiter",
       [] {
         std::vector<AsyncMessage> got;
         WPARAM timerId = 0;
         auto waiting = [&](CAsyncWorkFlow* flow) {
           WorkFlowTimer timer(15);
           timerId = reinterpret_cast<WPARAM>(&timer);
           for (int i = 0; i < 3; ++i) got.push_back(*WaitForMatch(flow, &timer));
         };
         WorkFlowHandle handle = nullptr;
         ASSERT_EQ(Start(waiting, &handle), S_OK);
         ASSERT_TRUE(PumpUntil([&] { return handle == nullptr; }, 3000));
         ASSERT_EQ(got.size(), 3u);
         for (const AsyncMessage& message : got) {
           EXPECT_EQ(message.message, static_cast<UINT>(WM_TIMER));
           EXPECT_EQ(message.wParam, timerId);
         }
       }},
      {"every other message of the dispatch window reaches a waiting workflow",
       [] {
         LPARAM got = 0;
         auto waiting = [&](CAsyncWorkFlow* flow) {
           const MessageMatcher appMessage{&MatchTimerMessage, nullptr, WM_APP + 7, 42, 0};
           const MessageMatcher chain{&MatchSignal, &appMessage, WM_APP + 8, 1, 1};
           got = WaitForMatch(flow, &chain)->lParam;
         };
         WorkFlowHandle handle = nullptr;
         ASSERT_EQ(Start(waiting, &handle), S_OK);
         ::PostMessageW(WorkFlowTestWindow(), WM_APP + 7, 41, 5);  // another wParam: no match
         ::PostMessageW(WorkFlowTestWindow(), WM_APP + 7, 42, 99);
         ASSERT_TRUE(PumpUntil([&] { return handle == nullptr; }, 3000));
         EXPECT_EQ(got, 99);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.run();
  }
}

TEST_F(WorkFlow, GoesToAPoolThreadAndBack) {
  const DWORD ui = ::GetCurrentThreadId();
  DWORD inPool = 0;
  DWORD after = 0;
  bool finished = false;
  auto body = [&](CAsyncWorkFlow* flow) {
    {
      ThreadPoolScope scope = SwitchToThreadPool(flow);
      inPool = ::GetCurrentThreadId();
    }
    after = ::GetCurrentThreadId();
    SwitchToUiThread(flow);
    finished = true;
  };
  WorkFlowHandle handle = nullptr;
  BroadcastCounter endSignals(WorkFlowMessage(), reinterpret_cast<WPARAM>(&handle));
  ASSERT_EQ(Start(body, &handle), S_OK);
  EXPECT_NE(handle, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return handle == nullptr; }, 5000));
  EXPECT_TRUE(finished);
  EXPECT_NE(inPool, 0u);
  EXPECT_NE(inPool, ui);
  EXPECT_EQ(after, ui);
  EXPECT_EQ(endSignals.count, 1);
}

TEST_F(WorkFlow, CancelledOnAPoolThreadItEndsAtItsNextYield) {
  const DWORD ui = ::GetCurrentThreadId();
  struct Case {
    const char* name;
    void (*nextYield)(CAsyncWorkFlow* flow);
  } cases[] = {
      {"back to the UI thread", [](CAsyncWorkFlow* flow) { SwitchToUiThread(flow); }},
      {"a wait, which nothing else would end", [](CAsyncWorkFlow* flow) {
         static int never = 0;
         WaitForSignal(flow, &never);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UniqueHandle go(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    bool poolPartDone = false;
    DWORD after = 0;
    bool pastYield = false;
    bool ended = false;
    auto body = [&](CAsyncWorkFlow* flow) {
      EndMark mark{&ended};
      {
        ThreadPoolScope scope = SwitchToThreadPool(flow);
        ::WaitForSingleObject(go.Get(), 5000);
        poolPartDone = true;
      }
      after = ::GetCurrentThreadId();
      c.nextYield(flow);
      pastYield = true;
    };
    WorkFlowHandle handle = nullptr;
    ASSERT_EQ(Start(body, &handle), S_OK);
    CancelWorkFlow(&handle);
    EXPECT_EQ(handle, nullptr);
    EXPECT_FALSE(ended);  // only marked while it runs on the pool thread
    ::SetEvent(go.Get());
    ASSERT_TRUE(PumpUntil([&] { return ended; }, 5000));
    EXPECT_TRUE(poolPartDone);
    EXPECT_EQ(after, ui);
    EXPECT_FALSE(pastYield);
  }
}

TEST_F(WorkFlow, TheRegisteredMessageFromAnotherProcessDoesNothing) {
  int never = 0;
  CAsyncWorkFlow* parked = nullptr;
  bool resumed = false;
  auto body = [&](CAsyncWorkFlow* flow) {
    parked = flow;
    WaitForSignal(flow, &never);
    resumed = true;
  };
  WorkFlowHandle handle = nullptr;
  ASSERT_EQ(Start(body, &handle), S_OK);

  EXPECT_EQ(RunToEnd(std::wstring(LUDORAX_BINARY_DIR) + L"/tests/workflow_poster.exe",
                     std::to_wstring(reinterpret_cast<uintptr_t>(WorkFlowTestWindow())) + L" 400 " +
                         std::to_wstring(reinterpret_cast<uintptr_t>(parked)),
                     15000),
            0u);
  PumpFor(300);  // every posted message handled
  EXPECT_FALSE(resumed);
  EXPECT_EQ(handle, parked);
  BroadcastSignal(&never);  // the workflow's own wake-up still works
  EXPECT_TRUE(resumed);
  EXPECT_EQ(handle, nullptr);
}

}  // namespace
