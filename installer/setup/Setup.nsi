; The Ludorax installer and its uninstaller, with pages skinned by the VxLudorax plug-in.
; Defines given by the build: SETUP_TARGET (x86-ansi or amd64-unicode), PLUGIN_DIR (the
; folder that holds VxLudorax.dll), SKIN_DIR (the skin, INI files already UTF-16LE),
; PAYLOAD_NSH (the InstallPayload and RemovePayload macros over bin/), CONFIG_XML (the
; config.xml packed, whose portal home and publisher the uninstall entry names), OUT_FILE;
; CHANNEL, when the build has a distribution channel; CONFIG_BESIDE_SETUP in the tested
; build only, which takes a config.xml found beside the setup file in place of the packed one.
Target ${SETUP_TARGET}
!addplugindir /${SETUP_TARGET} "${PLUGIN_DIR}"
!include LogicLib.nsh
!include nsDialogs.nsh
!include "${PAYLOAD_NSH}"

; What the main program writes into the uninstall entry at every start; the installer
; writes the same, so that the program's rewrite changes nothing.
!searchparse /file "${CONFIG_XML}" '<setting name="PORTAL_HOME">' PORTAL_HOME '</setting>'
!searchparse /file "${CONFIG_XML}" '<setting name="PUBLISHER_NAME">' PUBLISHER_NAME '</setting>'
!searchreplace PORTAL_HOME "${PORTAL_HOME}" "&amp;" "&"
!searchreplace PUBLISHER_NAME "${PUBLISHER_NAME}" "&amp;" "&"

!define PRODUCT "Ludorax"
!define PROGRAM "VxLudorax.exe"
!define REPORTER "Nimbrelle.exe"
!define UNINSTALLER "Uninst.exe"
!define VERSION_TEXT "3000"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define APP_PATH_KEY "Software\Microsoft\Windows\CurrentVersion\App Paths\${PROGRAM}"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define RUN_VALUE "VxLudoraxBro"
!define POINTER_FOLDER "VxLudorax"
!define INSTANCE_MUTEX "Quorvex_Tandor_Ludorax_2011-08-08"
!define INSTANCE_SUFFIX_VARIABLE "LUDORAX_INSTANCE_SUFFIX"

; Windows numbers the script needs beyond those of WinMessages.nsh; the plug-in reads its
; numbers as decimal text, so the message goes to it in decimal.
!define SYNCHRONIZE 0x00100000
!define /math WM_COMMAND_DECIMAL ${WM_COMMAND} + 0
!define IDOK 1
!define IDCANCEL 2
!define BUTTON_STYLE 0x50010000  ; WS_CHILD | WS_VISIBLE | WS_TABSTOP
!define CHECKBOX_STYLE 0x50010003  ; and BS_AUTOCHECKBOX
!define PICTURE_STYLE 0x50000000  ; WS_CHILD | WS_VISIBLE

; The windows the skin takes over that the installer's own dialogs lack.
!define MINIMIZE_ID 1990
!define CLOSE_ID 1991
!define PAGE_ID 1018
!define REPAIR_PAGE_ID 1018
!define REPAIR_ID 106
!define REPAIR_QUIT_ID 108
; Keys of the "idmapwnd" array by which the page skins find windows the script made.
!define MAP_FIRST 1
!define MAP_SECOND 2

Name "${PRODUCT}"
Caption "${PRODUCT}"
UninstallCaption "${PRODUCT}"
OutFile "${OUT_FILE}"
InstallDir "$PROGRAMFILES\${PRODUCT}"
RequestExecutionLevel admin  ; the program's application path and all-users files
ShowInstDetails nevershow
ShowUninstDetails nevershow
AutoCloseWindow true
BrandingText " "

Var Page
Var Agree
Var Gallery
Var RepairWindow
Var RepairChoice

Page directory "" StartShow StartLeave
Page instfiles "" InstallShow
Page custom FinishShow FinishLeave
UninstPage uninstConfirm "" un.ConfirmShow un.ConfirmLeave
UninstPage instfiles "" un.RemoveShow

; The skin into the plug-ins folder; the plug-in started on it. Initialize is the first
; call: it keeps the plug-in loaded between calls.
!macro StartSkin mainIni
  InitPluginsDir
  SetOutPath "$PLUGINSDIR\skin"
  File "${SKIN_DIR}/*.*"
  VxLudorax::Initialize "$PLUGINSDIR\skin" "${mainIni}"
!macroend

; The outer window's minimise and close buttons, drawn by the main skin in its caption band.
!macro AddCaptionButtons
  System::Call 'user32::CreateWindowExW(i 0, w "BUTTON", w "", i ${BUTTON_STYLE}, i 0, i 0, i 1, i 1, p $HWNDPARENT, p ${MINIMIZE_ID}, p 0, p 0) p'
  System::Call 'user32::CreateWindowExW(i 0, w "BUTTON", w "", i ${BUTTON_STYLE}, i 0, i 0, i 1, i 1, p $HWNDPARENT, p ${CLOSE_ID}, p 0, p 0) p'
!macroend

; A running main program would be handed the installer's --from=1 and report nothing,
; and its files could not be replaced: the user closes it first. Leaves 1 in $0 when it
; still runs (the user gave up).
!macro AskToCloseProgram un
  Function ${un}AskToCloseProgram
    ReadEnvStr $1 ${INSTANCE_SUFFIX_VARIABLE}
    ${Do}
      System::Call 'kernel32::OpenMutexW(i ${SYNCHRONIZE}, i 0, w "${INSTANCE_MUTEX}$1") p .r0'
      ${If} $0 == 0
        Return
      ${EndIf}
      System::Call 'kernel32::CloseHandle(p r0)'
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PRODUCT} 正在运行，请先退出 ${PRODUCT}，再点击“重试”。" IDRETRY +2
      ${Break}
    ${Loop}
    StrCpy $0 1
  FunctionEnd
!macroend
!insertmacro AskToCloseProgram ""
!insertmacro AskToCloseProgram "un."

; The page dialog the installer placed into its window.
!macro FindPage
  FindWindow $Page "#32770" "" $HWNDPARENT
!macroend

; A control the page lacks, made on it with the id.
!macro AddControl class style id
  System::Call 'user32::CreateWindowExW(i 0, w "${class}", w "", i ${style}, i 0, i 0, i 1, i 1, p $Page, p ${id}, p 0, p 0) p .r0'
!macroend

Function .onInit
  !insertmacro StartSkin "main.ini"
  ; Over an existing installation, the repair page comes first: before the installer's
  ; window exists, as the plug-in skins one window at a time.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "DisplayVersion"
  ${If} $0 == ""
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "DisplayVersion"
  ${EndIf}
  ${If} $0 != ""
    Call AskRepair
  ${EndIf}
FunctionEnd

; The repair dialog runs on a thread of the plug-in; its buttons' functions run there too
; while this thread waits in RepairStatus, so they only note the choice and end the dialog.
Function AskRepair
  StrCpy $RepairChoice ${IDCANCEL}
  VxLudorax::ShowRepair ${REPAIR_PAGE_ID} "repair" "repair_frame.ini" "repair.ini"
  Pop $RepairWindow
  ${If} $RepairWindow = 0
    Return  ; no dialog: the installation goes on as a fresh one would
  ${EndIf}
  GetDlgItem $0 $RepairWindow ${REPAIR_ID}
  GetFunctionAddress $1 OnRepairChosen
  VxLudorax::SetOnChange $0 $1
  GetDlgItem $0 $RepairWindow ${REPAIR_QUIT_ID}
  GetFunctionAddress $1 OnRepairRefused
  VxLudorax::SetOnChange $0 $1
  VxLudorax::RepairStatus
  ${If} $RepairChoice != ${IDOK}
    Quit
  ${EndIf}
FunctionEnd

Function OnRepairChosen
  StrCpy $RepairChoice ${IDOK}
  VxLudorax::VxPostdMessage $RepairWindow ${WM_COMMAND_DECIMAL} ${IDOK} 0
FunctionEnd

Function OnRepairRefused
  StrCpy $RepairChoice ${IDCANCEL}
  VxLudorax::VxPostdMessage $RepairWindow ${WM_COMMAND_DECIMAL} ${IDCANCEL} 0
FunctionEnd

Function .onGUIInit
  ; Again: the repair page changed the plug-in's main skin.
  VxLudorax::Initialize "$PLUGINSDIR\skin" "main.ini"
  !insertmacro AddCaptionButtons
FunctionEnd

Function .onGUIEnd
  VxLudorax::Release
FunctionEnd

; Start: the install folder, the agreement and the install button.
Function StartShow
  !insertmacro FindPage
  !insertmacro AddControl "BUTTON" ${CHECKBOX_STYLE} 0
  StrCpy $Agree $0
  SendMessage $Agree ${BM_SETCHECK} ${BST_CHECKED} 0
  VxLudorax::ArraySet "idmapwnd" "${MAP_FIRST}" "$Agree"
  VxLudorax::ShowPages "$Page" "start" ""
  GetFunctionAddress $0 OnAgreeChanged
  VxLudorax::SetOnChange "$Agree" "$0"
FunctionEnd

Function OnAgreeChanged
  SendMessage $Agree ${BM_GETCHECK} 0 0 $0
  GetDlgItem $1 $HWNDPARENT 1
  EnableWindow $1 $0
FunctionEnd

Function StartLeave
  Call AskToCloseProgram
  ${If} $0 = 1
    Abort
  ${EndIf}
FunctionEnd

; Install: the progress with its percentage, and pictures in turn.
Function InstallShow
  !insertmacro FindPage
  !insertmacro AddControl "STATIC" ${PICTURE_STYLE} 0
  StrCpy $Gallery $0
  VxLudorax::ArraySet "idmapwnd" "${MAP_SECOND}" "$Gallery"
  VxLudorax::ShowPages "$Page" "install" ""
FunctionEnd

Section
  SetOutPath "$INSTDIR"
  !insertmacro InstallPayload
  !ifdef CONFIG_BESIDE_SETUP
    IfFileExists "$EXEDIR\config.xml" 0 +2
      CopyFiles /SILENT "$EXEDIR\config.xml" "$INSTDIR\config.xml"
  !endif
  !ifdef CHANNEL
    WriteINIStr "$INSTDIR\Config.ini" "AppInfo" "VerExt" "${CHANNEL}"
  !endif
  ; The program reports a fresh installation or one over an existing entry: before
  ; anything here writes the entry.
  ExecWait '"$INSTDIR\${PROGRAM}" --from=1'
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}" uninstall'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${UNINSTALLER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION_TEXT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${PORTAL_HOME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER_NAME}"
SectionEnd

; Finish: the program starts, and its start writes the shortcuts and the rest.
Function FinishShow
  nsDialogs::Create ${PAGE_ID}
  Pop $Page
  ${NSD_CreateLabel} 0 0 1 1 ""
  Pop $0
  VxLudorax::ArraySet "idmapwnd" "${MAP_FIRST}" "$0"
  ${NSD_CreateLabel} 0 0 1 1 ""
  Pop $0
  VxLudorax::ArraySet "idmapwnd" "${MAP_SECOND}" "$0"
  VxLudorax::ShowPages "$Page" "finish" ""
  nsDialogs::Show
FunctionEnd

Function FinishLeave
  SetOutPath "$INSTDIR"
  Exec '"$INSTDIR\${PROGRAM}"'
FunctionEnd

; The uninstaller ----------------------------------------------------------------------

Function un.onInit
  !insertmacro StartSkin "unmain.ini"
FunctionEnd

Function un.onGUIInit
  !insertmacro AddCaptionButtons
FunctionEnd

Function un.onGUIEnd
  VxLudorax::Release
FunctionEnd

Function un.ConfirmShow
  !insertmacro FindPage
  VxLudorax::ShowPages "$Page" "uninstall" ""
FunctionEnd

Function un.ConfirmLeave
  Call un.AskToCloseProgram
  ${If} $0 = 1
    Abort
  ${EndIf}
FunctionEnd

Function un.RemoveShow
  !insertmacro FindPage
  VxLudorax::ShowPages "$Page" "remove" ""
FunctionEnd

Section Uninstall
  SetAutoClose true  ; its last page has no button to close it
  ; The survey page and the uninstall statistic, while the reporter is still there.
  ExecWait '"$INSTDIR\${REPORTER}" from=uninstall'
  !insertmacro RemovePayload
  Delete "$INSTDIR\Config.ini"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
  ; What the program registered at its starts: the Start-menu folder of its links, the
  ; all-users desktop link and pointer file, and the application path in the view it writes.
  SetShellVarContext current
  RMDir /r "$SMPROGRAMS\${PRODUCT}"
  SetShellVarContext all
  Delete "$DESKTOP\${PRODUCT}.lnk"
  Delete "$APPDATA\${POINTER_FOLDER}\Config.ini"
  RMDir "$APPDATA\${POINTER_FOLDER}"
  SetShellVarContext current
  SetRegView 32
  DeleteRegKey HKLM "${APP_PATH_KEY}"
  SetRegView default
SectionEnd
