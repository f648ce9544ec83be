// Resource ids of the main program, as plain macros so that the resource compiler reads them too.
#pragma once

#define IDI_MAIN_ICON 107
#define IDR_TRAY_MENU 109
#define IDM_TRAY_EXIT 105
