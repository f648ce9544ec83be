#include "CacheTestSupport.h"

#include <gtest/gtest.h>

#include "component/ComponentFactory.h"
#include "component/VelBinaryBuffer.h"
#include "component/VelCfgFile.h"
#include "component/VelCfgFile2.h"
#include "component/Zlib.h"

namespace ludorax::testing {

CacheOverFile::CacheOverFile(const std::wstring& databasePath) {
  static const HRESULT registered = CreateComponent(kComponentRegisterModules, nullptr);  // the store asks for class 80
  EXPECT_EQ(registered, S_OK);
  VelPtr<IVelPlugin> plugin;
  EXPECT_EQ(CVelCfgFile::CreateAt(databasePath, plugin.Put()), S_OK);
  store = VelPtr<ICfgFile>::Attach(static_cast<ICfgFile*>(plugin.Detach()));
  VelPtr<IVelPlugin> zlibPlugin;
  EXPECT_EQ(CZlib::Create(zlibPlugin.Put()), S_OK);
  EXPECT_EQ(CVelCfgFile2::CreateOver(store, VelPtr<IZlib>::Attach(static_cast<IZlib*>(zlibPlugin.Detach())),
                                     plugin.Put()),
            S_OK);
  cache = VelPtr<ICfgFile2>::Attach(static_cast<ICfgFile2*>(plugin.Detach()));
}

VelPtr<IVelBinaryBuffer> NewBuffer() {
  VelPtr<IVelPlugin> plugin;
  EXPECT_EQ(CVelBinaryBuffer::Create(plugin.Put()), S_OK);
  return VelPtr<IVelBinaryBuffer>::Attach(static_cast<IVelBinaryBuffer*>(plugin.Detach()));
}

std::string BytesOf(IVelBinaryBuffer* buffer) {
  return std::string(reinterpret_cast<const char*>(buffer->GetData()), buffer->GetSize());
}

}  // namespace ludorax::testing
