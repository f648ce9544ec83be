// GDI+ needs the COM base types, which a lean <windows.h> (as some headers include
// it) leaves out; include GDI+ through here.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <gdiplus.h>
