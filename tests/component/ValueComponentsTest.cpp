// The lists hold one reference per element; the byte buffer grows with two zero bytes behind.
#include <gtest/gtest.h>

#include "component/PluginString.h"
#include "component/VelBinaryBuffer.h"
#include "component/VelDWORDListImpl.h"
#include "component/VelList.h"
#include "component/VelStringListImpl.h"

using namespace ludorax;

namespace {

template <typename Interface>
VelPtr<Interface> Make(ComponentCreator creator) {
  VelPtr<IVelPlugin> plugin;
  EXPECT_EQ(creator(plugin.Put()), S_OK);
  return VelPtr<Interface>::Attach(static_cast<Interface*>(plugin.Detach()));
}

TEST(VelList, HoldsAReferencePerElement) {
  VelPtr<IVelList> list = Make<IVelList>(&CVelList::Create);
  VelPtr<IVelString> item;
  ASSERT_EQ(MakePluginString(L"x", item.Put()), S_OK);
  EXPECT_EQ(list->Add(item.Get()), S_OK);
  EXPECT_EQ(list->Add(item.Get()), S_OK);
  EXPECT_EQ(list->Add(nullptr), E_INVALIDARG);
  EXPECT_EQ(list->GetCount(), 2u);
  EXPECT_EQ(item->GetRefCount(), 3);
  {
    VelPtr<IVelPlugin> got;
    EXPECT_EQ(list->GetAt(1, got.Put()), S_OK);
    EXPECT_EQ(got.Get(), item.Get());
    EXPECT_EQ(item->GetRefCount(), 4);
    EXPECT_EQ(list->GetAt(2, got.Put()), E_INVALIDARG);
  }
  list->Clear();
  EXPECT_EQ(list->GetCount(), 0u);
  EXPECT_EQ(item->GetRefCount(), 1);
  list->Add(item.Get());
  list.Reset();  // the list's own end releases its elements
  EXPECT_EQ(item->GetRefCount(), 1);
}

TEST(VelStringListImpl, AddsCopiesAndReferences) {
  VelPtr<IVelStringList> list = Make<IVelStringList>(&CVelStringListImpl::Create);
  wchar_t text[] = L"copied";
  EXPECT_EQ(list->AddString(text), S_OK);
  text[0] = L'C';
  EXPECT_EQ(list->AddString(nullptr), E_INVALIDARG);
  VelPtr<IVelString> item;
  ASSERT_EQ(MakePluginString(L"shared", item.Put()), S_OK);
  EXPECT_EQ(list->Add(item.Get()), S_OK);
  EXPECT_EQ(list->GetCount(), 2u);
  VelPtr<IVelString> got;
  ASSERT_EQ(list->GetAt(0, got.Put()), S_OK);
  EXPECT_STREQ(got->GetString(), L"copied");
  ASSERT_EQ(list->GetAt(1, got.Put()), S_OK);
  EXPECT_EQ(got.Get(), item.Get());
  EXPECT_EQ(list->GetAt(2, got.Put()), E_INVALIDARG);
  list->Clear();
  EXPECT_EQ(item->GetRefCount(), 1);  // only ours: the failed GetAt left got empty
}

TEST(VelDWORDListImpl, KeepsValuesInOrder) {
  VelPtr<IVelDWORDList> list = Make<IVelDWORDList>(&CVelDWORDListImpl::Create);
  for (uint32_t v : {7u, 0xFFFFFFFFu, 0u}) EXPECT_EQ(list->Add(v), S_OK);
  uint32_t value = 1;
  EXPECT_EQ(list->GetAt(1, &value), S_OK);
  EXPECT_EQ(value, 0xFFFFFFFFu);
  EXPECT_EQ(list->GetAt(3, &value), E_INVALIDARG);
  EXPECT_EQ(list->GetAt(0, nullptr), E_INVALIDARG);
  list->Clear();
  EXPECT_EQ(list->GetCount(), 0u);
}

TEST(VelBinaryBuffer, GrowsOnlyWhenNeededWithTwoZeroBytesBehind) {
  VelPtr<IVelBinaryBuffer> buffer = Make<IVelBinaryBuffer>(&CVelBinaryBuffer::Create);
  EXPECT_EQ(buffer->GetData(), nullptr);
  EXPECT_EQ(buffer->GetSize(), 0u);
  uint8_t* ten = buffer->GetBuffer(10);
  ASSERT_NE(ten, nullptr);
  EXPECT_EQ(ten[10], 0);
  EXPECT_EQ(ten[11], 0);
  memset(ten, 'a', 10);
  EXPECT_EQ(buffer->GetBuffer(4), ten);
  EXPECT_EQ(buffer->GetSize(), 10u);
  EXPECT_STREQ(reinterpret_cast<const char*>(buffer->GetData()), "aaaaaaaaaa");

  uint8_t* bigger = buffer->GetBuffer(21);
  ASSERT_NE(bigger, nullptr);
  EXPECT_EQ(buffer->GetSize(), 21u);
  EXPECT_EQ(bigger[21], 0);
  EXPECT_EQ(bigger[22], 0);

  // A size that cannot be had leaves the current buffer alone.
  EXPECT_EQ(buffer->GetBuffer(0xFFFFFFFFu), nullptr);
  EXPECT_EQ(buffer->GetData(), bigger);
  EXPECT_EQ(buffer->GetSize(), 21u);
}

}  // namespace
