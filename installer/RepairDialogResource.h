// Ids of the repair dialog template, shared by the resource script and the code.
#pragma once

#define IDD_REPAIR 103
#define IDC_REPAIR_CLOSE 105
#define IDC_REPAIR_MINIMIZE 104
#define IDC_REPAIR_RETRY 106
#define IDC_REPAIR_DONE 107
#define IDC_REPAIR_CANCEL 108
#define IDC_REPAIR_ICON 1018
#define IDC_REPAIR_LABEL1 109
#define IDC_REPAIR_LABEL2 110
#define IDC_REPAIR_LABEL3 111
#define IDC_REPAIR_LABEL4 112
