; An installer with skinned pages, for a test that watches it from outside: the skin
; folder comes as /SKIN=, and the installer notes what it did, one line each, in the
; file named by /OUT=.
Target ${PLUGIN_TARGET}
!addplugindir /${PLUGIN_TARGET} "${PLUGIN_DIR}"
!include FileFunc.nsh
!include nsDialogs.nsh

Name "Ludorax Skin Check"
OutFile "${OUT_FILE}"
RequestExecutionLevel user
ShowInstDetails nevershow
AutoCloseWindow true

Var Out
Var Skin
Var Page
Var Label
Var Check

Page custom WelcomeShow
Page custom OptionsShow
Page instfiles "" InstallShow

!macro Line text
  !if ${NSIS_CHAR_SIZE} > 1
    FileWriteUTF16LE $Out "${text}$\r$\n"
  !else
    FileWrite $Out "${text}$\r$\n"  ; the 32-bit ANSI build only has to compile here
  !endif
!macroend

Function .onGUIInit
  ${GetParameters} $0
  ${GetOptions} $0 "/SKIN=" $Skin
  ${GetOptions} $0 "/OUT=" $1
  FileOpen $Out $1 w
  VxLudorax::Initialize "$Skin" "main.ini"
FunctionEnd

Function .onGUIEnd
  VxLudorax::Release
  !insertmacro Line "released"
  FileClose $Out
FunctionEnd

; A page without a skin INI of its own name: the page name + ".ini" is used.
Function WelcomeShow
  nsDialogs::Create 1018
  Pop $Page
  ${NSD_CreateLabel} 10u 10u 120u 40u "Welcome"
  Pop $Label
  SetCtlColors $Label 0xFF0000 0x00FF00
  VxLudorax::ShowPages "$Page" "welcome" ""
  !insertmacro Line "welcome shown"
  nsDialogs::Show
FunctionEnd

; The check box is handed to the skin by its window (the idmapwnd array).
Function OptionsShow
  nsDialogs::Create 1018
  Pop $Page
  ${NSD_CreateCheckbox} 10u 10u 120u 12u "Check me"
  Pop $Check
  VxLudorax::ArraySet "idmapwnd" "1" "$Check"
  VxLudorax::ShowPages "$Page" "options" "options.ini"
  GetFunctionAddress $0 OnCheckChanged
  VxLudorax::SetOnChange "$Check" "$0"
  !insertmacro Line "options shown"
  nsDialogs::Show
FunctionEnd

Function OnCheckChanged
  ${NSD_GetState} $Check $0
  !insertmacro Line "check changed: $0"
FunctionEnd

Function InstallShow
  FindWindow $0 "#32770" "" $HWNDPARENT
  VxLudorax::ShowPages "$0" "install" ""
  !insertmacro Line "install shown"
FunctionEnd

Section
  Sleep 1500
  !insertmacro Line "installed"
SectionEnd
