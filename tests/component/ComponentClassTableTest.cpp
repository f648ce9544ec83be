// The class table: registration from module tables, plain and shared creation, failed
// creators, and the release of shared instances at shutdown.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "component/ComponentClassTable.h"
#include "component/VelPluginImpl.h"

using namespace ludorax;

namespace {

constexpr uint32_t kPlainId = 900;
constexpr uint32_t kSharedId = 901;
constexpr uint32_t kFlakyId = 902;
constexpr uint32_t kReleaseFirstId = 903;
constexpr uint32_t kSlowId = 904;

// Counts what the table does to it.
class Probe final : public VelPluginImpl<IVelPlugin, kPlainId> {
 public:
  static inline std::atomic<int> made{0};
  static inline std::atomic<int> destroyed{0};
  static inline std::atomic<int> releases{0};
  static void Reset() { made = destroyed = releases = 0; }

  Probe() { ++made; }
  ~Probe() override { ++destroyed; }
  LONG STDMETHODCALLTYPE Release() noexcept override {
    ++releases;
    return VelPluginImpl::Release();
  }
};

HRESULT STDMETHODCALLTYPE MakeProbe(IVelPlugin** out) { return StoreNewComponent(new Probe(), out); }

std::atomic<int> flakyCalls{0};
HRESULT STDMETHODCALLTYPE FailFirstTime(IVelPlugin** out) {
  if (flakyCalls++ == 0) return E_OUTOFMEMORY;
  return MakeProbe(out);
}

// Holds a reference to itself, which only the extra release at shutdown gives back.
HRESULT STDMETHODCALLTYPE MakeSelfHeldProbe(IVelPlugin** out) {
  HRESULT hr = MakeProbe(out);
  if (SUCCEEDED(hr)) (*out)->AddRef();
  return hr;
}

std::atomic<int> slowCalls{0};
HRESULT STDMETHODCALLTYPE MakeProbeSlowly(IVelPlugin** out) {
  ++slowCalls;
  ::Sleep(50);
  return MakeProbe(out);
}

HRESULT STDMETHODCALLTYPE SucceedWithNothing(IVelPlugin**) { return S_OK; }

const ComponentModuleRecord kRecords[] = {
    {kPlainId, &MakeProbe, L"Plain", 0, 0},
    {kSharedId, &MakeProbe, L"Shared", 0, ComponentFlagShared},
    {kFlakyId, &FailFirstTime, L"Flaky", 0, ComponentFlagShared},
    {kReleaseFirstId, &MakeSelfHeldProbe, L"SelfHeld", 0, ComponentFlagShared | ComponentFlagReleaseFirst},
    {kSlowId, &MakeProbeSlowly, L"Slow", 0, ComponentFlagShared},
    {905, &SucceedWithNothing, L"Empty", 0, 0},
    {5000, &MakeProbe, L"OutOfRange", 0, 0},
    {0, nullptr, nullptr, 0, 0},
    {906, &MakeProbe, L"AfterTheEnd", 0, 0},
};
const ComponentModuleRecord kUntaggedRecords[] = {{907, &MakeProbe, L"Untagged", 0, 0}, {0, nullptr, nullptr, 0, 0}};
const ComponentModuleRecord kEndsAtNoCreator[] = {{908, &MakeProbe, L"Before", 0, 0},
                                                   {909, nullptr, L"NoCreator", 0, 0},
                                                   {910, &MakeProbe, L"After", 0, 0},
                                                   {0, nullptr, nullptr, 0, 0}};
const ComponentModuleRecord kOlder[] = {{kPlainId, &MakeSelfHeldProbe, L"Older", 0, 0}, {0, nullptr, nullptr, 0, 0}};
const ComponentModuleRecord kNewer[] = {{kPlainId, &MakeProbe, L"Newer", 2, 0}, {0, nullptr, nullptr, 0, 0}};

const ComponentModuleTable kModule = {kComponentModuleTag, kRecords};
const ComponentModuleTable kUntagged = {0x12345678, kUntaggedRecords};
const ComponentModuleTable kEndsEarly = {kComponentModuleTag, kEndsAtNoCreator};
const ComponentModuleTable* const kModules[] = {&kModule, &kUntagged, &kEndsEarly, nullptr};

class ComponentClassTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Probe::Reset();
    flakyCalls = 0;
    slowCalls = 0;
    ASSERT_EQ(table_.RegisterModules(kModules), S_OK);
  }
  IVelPlugin* Create(uint32_t id, HRESULT expected = S_OK) {
    IVelPlugin* out = reinterpret_cast<IVelPlugin*>(0x1234);
    EXPECT_EQ(table_.Create(id, &out), expected) << "class " << id;
    if (FAILED(expected)) {
      EXPECT_EQ(out, nullptr) << "class " << id;
    }
    return out;
  }
  ComponentClassTable table_;
};

TEST_F(ComponentClassTableTest, RegistersOnlyTaggedRecordsBeforeTheEnd) {
  struct Case {
    uint32_t id;
    const wchar_t* name;  // nullptr: not registered
  } cases[] = {
      {kPlainId, L"Plain"}, {905, L"Empty"}, {906, nullptr},        {907, nullptr},
      {908, L"Before"},     {909, nullptr},  {910, nullptr},
  };
  for (const Case& c : cases) {
    if (c.name) {
      EXPECT_STREQ(table_.ClassName(c.id), c.name) << c.id;
    } else {
      EXPECT_EQ(table_.ClassName(c.id), nullptr) << c.id;
      Create(c.id, E_FAIL);
    }
  }
}

TEST_F(ComponentClassTableTest, RefusesBadRequestsWithANullResult) {
  EXPECT_EQ(table_.Create(kPlainId, nullptr), E_INVALIDARG);
  Create(5000, E_INVALIDARG);  // never a success with nothing set
  Create(1024, E_INVALIDARG);
  Create(906, E_FAIL);
  Create(905, E_FAIL);  // a creator that reports success without an object
}

TEST_F(ComponentClassTableTest, PlainClassesGiveNewObjectsSharedOneInstance) {
  VelPtr<IVelPlugin> a = VelPtr<IVelPlugin>::Attach(Create(kPlainId));
  VelPtr<IVelPlugin> b = VelPtr<IVelPlugin>::Attach(Create(kPlainId));
  EXPECT_NE(a.Get(), b.Get());
  EXPECT_EQ(a->GetRefCount(), 1);

  VelPtr<IVelPlugin> s1 = VelPtr<IVelPlugin>::Attach(Create(kSharedId));
  VelPtr<IVelPlugin> s2 = VelPtr<IVelPlugin>::Attach(Create(kSharedId));
  EXPECT_EQ(s1.Get(), s2.Get());
  EXPECT_EQ(s1->GetRefCount(), 3);  // the table's reference and ours
}

TEST_F(ComponentClassTableTest, AFailedSharedCreationIsTriedAgain) {
  Create(kFlakyId, E_FAIL);
  VelPtr<IVelPlugin> made = VelPtr<IVelPlugin>::Attach(Create(kFlakyId));
  EXPECT_TRUE(made);
  EXPECT_EQ(flakyCalls, 2);
}

TEST_F(ComponentClassTableTest, SharedInstancesLiveUntilTheLastReleaseCall) {
  ASSERT_EQ(table_.RegisterModules(kModules), S_OK);  // a second user
  Create(kSharedId)->Release();
  Create(kReleaseFirstId)->Release();
  EXPECT_EQ(Probe::made, 2);

  EXPECT_EQ(table_.ReleaseSingletons(), S_OK);
  EXPECT_EQ(Probe::destroyed, 0);
  EXPECT_EQ(table_.ReleaseSingletons(), S_OK);
  EXPECT_EQ(Probe::destroyed, 2);  // the self-held one needed its extra release
  EXPECT_EQ(Probe::releases, 2 + 1 + 2);

  // After shutdown a request still works but the object is the caller's alone.
  VelPtr<IVelPlugin> late = VelPtr<IVelPlugin>::Attach(Create(kSharedId));
  EXPECT_EQ(late->GetRefCount(), 1);
}

TEST_F(ComponentClassTableTest, RegisteringAgainKeepsLiveInstances) {
  VelPtr<IVelPlugin> before = VelPtr<IVelPlugin>::Attach(Create(kSharedId));
  ASSERT_EQ(table_.RegisterModules(kModules), S_OK);
  VelPtr<IVelPlugin> after = VelPtr<IVelPlugin>::Attach(Create(kSharedId));
  EXPECT_EQ(before.Get(), after.Get());
  EXPECT_EQ(Probe::made, 1);
}

TEST_F(ComponentClassTableTest, AnOlderRecordDoesNotReplaceANewerOne) {
  const ComponentModuleTable newer = {kComponentModuleTag, kNewer};
  const ComponentModuleTable older = {kComponentModuleTag, kOlder};
  const ComponentModuleTable* const modules[] = {&newer, &older, nullptr};
  ASSERT_EQ(table_.RegisterModules(modules), S_OK);
  EXPECT_STREQ(table_.ClassName(kPlainId), L"Newer");
}

TEST_F(ComponentClassTableTest, ConcurrentRequestsMakeOneSharedInstance) {
  std::vector<IVelPlugin*> got(8, nullptr);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < got.size(); ++i) threads.emplace_back([&, i] { table_.Create(kSlowId, &got[i]); });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(slowCalls, 1);
  for (IVelPlugin* p : got) {
    EXPECT_EQ(p, got[0]);
    if (p) p->Release();
  }
}

}  // namespace
