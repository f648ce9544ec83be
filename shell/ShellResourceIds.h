// Resource ids of the main program that resource scripts use, as plain macros so that the
// resource compiler reads them too.
#pragma once

#define IDR_TRAY_MENU 109
#define IDM_TRAY_EXIT 105
