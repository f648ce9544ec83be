// Resource ids of the screen capture's bitmaps and cursor, which the program that links
// the capture carries (accounts/ScreenCapture.rc).
#pragma once

#define IDC_CAPTURE_CROSS 139
#define IDB_CAPTURE_TOOLBAR 145
#define IDB_CAPTURE_CANCEL 146
#define IDB_CAPTURE_DONE 147
#define IDB_CAPTURE_SAVE 148
