; A silent installer that loads the plug-in the way the real one does and writes what
; it saw, one line per check, to the file named by /OUT=.
Target ${PLUGIN_TARGET}
!addplugindir /${PLUGIN_TARGET} "${PLUGIN_DIR}"
!include FileFunc.nsh

Name "VxLudorax plug-in check"
OutFile "${OUT_FILE}"
RequestExecutionLevel user
SilentInstall silent

Var Out

!macro Line text
  !if ${NSIS_CHAR_SIZE} > 1
    FileWriteUTF16LE $Out "${text}$\r$\n"
  !else
    FileWrite $Out "${text}$\r$\n"  ; the 32-bit ANSI build only has to compile here
  !endif
!macroend

Section
  ${GetParameters} $0
  ${GetOptions} $0 "/OUT=" $1
  FileOpen $Out $1 w
  StrCmp $Out "" 0 +2
    Abort

  ; Before Initialize, ShowPages leaves its arguments where they are.
  Push "sentinel"
  VxLudorax::ShowPages /NOUNLOAD "0" "welcome" "welcome.ini"
  Pop $2
  Pop $3
  Pop $4
  Pop $5
  !insertmacro Line "before initialize: $2|$3|$4|$5"

  VxLudorax::Initialize /NOUNLOAD "$PLUGINSDIR\skin" "main.ini"
  Push "sentinel"
  VxLudorax::ShowPages /NOUNLOAD "$HWNDPARENT" "welcome" ""
  Pop $2
  !insertmacro Line "after initialize: $2"

  VxLudorax::ArrayInit /NOUNLOAD "fruit"
  VxLudorax::ArraySet /NOUNLOAD "fruit" "a" "apple"
  VxLudorax::ArraySet /NOUNLOAD "fruit" "b" "banana split"
  VxLudorax::ArrayGetSize /NOUNLOAD "fruit"
  Pop $2
  !insertmacro Line "size fruit: $2"
  VxLudorax::ArrayGet /NOUNLOAD "fruit" "b"
  Pop $2
  !insertmacro Line "fruit b: $2"
  VxLudorax::ArrayGet /NOUNLOAD "fruit" "missing"
  Pop $2
  !insertmacro Line "fruit missing: [$2]"
  VxLudorax::ArrayGet /NOUNLOAD "none" "a"
  Pop $2
  !insertmacro Line "none a: [$2]"
  VxLudorax::ArrayGetSize /NOUNLOAD "none"
  Pop $2
  !insertmacro Line "size none: $2"

  ; Calls without /NOUNLOAD: the plug-in stays loaded because Initialize asked to.
  VxLudorax::ArraySet "veg" "c" "carrot"
  VxLudorax::ArraySet "veg" "k" "胡萝卜"
  VxLudorax::ArrayGet "fruit" "a"
  Pop $2
  VxLudorax::ArrayGet "veg" "k"
  Pop $3
  !insertmacro Line "kept between calls: $2 $3"

  VxLudorax::ArrayRelease "fruit"
  VxLudorax::ArrayGetSize "fruit"
  Pop $2
  !insertmacro Line "size after release: $2"

  VxLudorax::SetOnChange "$HWNDPARENT" "-1"
  VxLudorax::Release
  VxLudorax::ArrayGet "veg" "c"
  Pop $2
  !insertmacro Line "after release: $2"
  FileClose $Out
SectionEnd
