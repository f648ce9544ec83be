// The second process of the settings test. Arguments: mapping name, mutex name, ini path.
// It reads what the first process set, sets a value of its own with a watcher of its own,
// and exits with 0 when all of that worked, else with the number of the step that failed.
#include <windows.h>

#include <cwchar>

#include "component/VelIni.h"

using namespace ludorax;

namespace {

void STDMETHODCALLTYPE CountChange(void* context, const wchar_t*) { ++*static_cast<int*>(context); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 1;
  VelPtr<IVelPlugin> plugin;
  if (FAILED(CVelIni::CreateWithNames(argv[3], argv[1], argv[2], plugin.Put()))) return 2;
  VelPtr<IVelIni> ini = VelPtr<IVelIni>::Attach(static_cast<IVelIni*>(plugin.Detach()));

  uint32_t speed = 0;
  if (!ini->GetDWORD(L"options\\limitspeed", &speed) || speed != 100) return 3;

  int heard = 0;
  uint32_t cookie = 0;
  if (!ini->Watch(L"Options\\Folder", &CountChange, &heard, &cookie)) return 4;
  if (!ini->SetString(L"Options\\Folder", L"D:\\Games", FALSE)) return 5;
  if (heard != 1) return 6;
  return 0;
}
