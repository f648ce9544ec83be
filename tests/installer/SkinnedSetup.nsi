; An installer with skinned pages, for a test that watches it from outside: the skin
; folder comes as /SKIN=, and the installer notes what it did, one line each, in the
; file named by /OUT=. Its install steps wait for the named event of /STEP=, which the
; test sets once per step, so that the test looks at the page between steps.
Target ${PLUGIN_TARGET}
!addplugindir /${PLUGIN_TARGET} "${PLUGIN_DIR}"
!include FileFunc.nsh
!include nsDialogs.nsh

Name "Ludorax Skin Check"
OutFile "${OUT_FILE}"
RequestExecutionLevel user
ShowInstDetails nevershow
AutoCloseWindow true

!define SYNCHRONIZE 0x00100000
!define STEP_WAIT_MS 60000

Var Out
Var Skin
Var Page
Var Label
Var Check
Var Launch
Var StepEvent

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
  ${GetOptions} $0 "/STEP=" $1
  System::Call 'kernel32::OpenEventW(i ${SYNCHRONIZE}, i 0, w r1) p .r1'
  StrCpy $StepEvent $1
  VxLudorax::Initialize "$Skin" "main.ini"
FunctionEnd

Function .onGUIEnd
  VxLudorax::Release
  !insertmacro Line "released"
  FileClose $Out
  System::Call 'kernel32::CloseHandle(p $StepEvent)'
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

; The install page lacks a button, a check box and a picture for the skin: the script
; adds them (ids 2001 to 2003) before the page is skinned.
!define CHILD_STYLE 0x50000000  ; WS_CHILD | WS_VISIBLE
!define BUTTON_STYLE 0x50010000  ; and WS_TABSTOP
!define CHECKBOX_STYLE 0x50010003  ; and BS_AUTOCHECKBOX
!macro AddControl class text style id
  System::Call 'user32::CreateWindowExW(i 0, w "${class}", w "${text}", i ${style}, i 0, i 0, i 10, i 10, p $0, p ${id}, p 0, p 0) p .r1'
!macroend

Function InstallShow
  FindWindow $0 "#32770" "" $HWNDPARENT
  !insertmacro AddControl "BUTTON" "Pause" ${BUTTON_STYLE} 2001
  !insertmacro AddControl "BUTTON" "Launch" ${CHECKBOX_STYLE} 2002
  StrCpy $Launch $1
  !insertmacro AddControl "STATIC" "" ${CHILD_STYLE} 2003
  VxLudorax::ShowPages "$0" "install" ""
  GetFunctionAddress $2 OnLaunchChanged
  VxLudorax::SetOnChange "$Launch" "$2"
  !insertmacro Line "install shown"
FunctionEnd

Function OnLaunchChanged
  ${NSD_GetState} $Launch $3
  !insertmacro Line "launch changed: $3"
FunctionEnd

; Each step waits until the test gives it, then notes it (a step not given within a
; minute is noted as such); the progress bar moves on with the instructions done.
!macro Step n
  System::Call 'kernel32::WaitForSingleObject(p $StepEvent, i ${STEP_WAIT_MS}) i .r0'
  ${If} $0 = 0
    !insertmacro Line "step ${n}"
  ${Else}
    !insertmacro Line "step ${n} was not given"
  ${EndIf}
!macroend

Section
  !insertmacro Step 1
  !insertmacro Step 2
  !insertmacro Step 3
  !insertmacro Step 4
  !insertmacro Line "installed"
SectionEnd
