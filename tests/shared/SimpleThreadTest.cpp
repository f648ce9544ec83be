// The thread runner runs its binding once, frees it, survives a throwing binding and
// joins; the scope lock and the auto-reset event behave as their users expect.
#include <gtest/gtest.h>

#include <atomic>

#include "shared/CriticalSection.h"
#include "shared/SimpleEvent.h"
#include "shared/SimpleThread.h"

using namespace ludorax;

namespace {

struct Worker {
  std::atomic<int> runs{0};
  bool throwIt = false;
  void Work() {
    ++runs;
    if (throwIt) throw 42;
  }
};

struct CountedBind : ISimpleBind {
  explicit CountedBind(std::atomic<int>* deleted) : deleted_(deleted) {}
  ~CountedBind() override { ++*deleted_; }
  void Run() override {}
  std::atomic<int>* deleted_;
};

}  // namespace

TEST(SimpleThread, RunsTheBindingOnceFreesItAndJoins) {
  Worker worker;
  for (bool throwIt : {false, true}) {
    worker.throwIt = throwIt;
    CSimpleThread thread;
    ASSERT_TRUE(thread.Start(BindMember(&worker, &Worker::Work)));
    EXPECT_FALSE(thread.Start(BindMember(&worker, &Worker::Work)));  // one thread per runner
    thread.Join();
    EXPECT_FALSE(thread.Running());
    thread.Join();  // harmless twice
  }
  EXPECT_EQ(worker.runs, 2);

  std::atomic<int> deleted{0};
  {
    CSimpleThread thread;
    ASSERT_TRUE(thread.Start(std::make_unique<CountedBind>(&deleted)));
  }  // the destructor joins
  EXPECT_EQ(deleted, 1);
  EXPECT_FALSE(CSimpleThread().Start(nullptr));
}

TEST(SimpleEvent, AutoResetWakesOneWaitOnce) {
  CSimpleEvent event;
  ASSERT_TRUE(event.Valid());
  EXPECT_FALSE(event.Wait(0));
  EXPECT_TRUE(event.Set());
  EXPECT_TRUE(event.Wait(0));
  EXPECT_FALSE(event.Wait(0));  // reset by the wait that it released
}

TEST(CriticalSection, AutoLockerHoldsForItsScope) {
  CCriticalSection section;
  std::atomic<bool> entered{false};
  CSimpleThread other;
  struct Probe {
    CCriticalSection* section;
    std::atomic<bool>* entered;
    void Run() {
      CAutoLocker hold(*section);
      *entered = true;
    }
  } probe{&section, &entered};
  {
    CAutoLocker hold(section);
    ASSERT_TRUE(other.Start(BindMember(&probe, &Probe::Run)));
    Sleep(100);
    EXPECT_FALSE(entered);
  }
  other.Join();
  EXPECT_TRUE(entered);
}
