#!/bin/sh
# Runs a 64-bit Windows program under Wine in the shared, quiet test prefix.
# CTest uses it as CMAKE_CROSSCOMPILING_EMULATOR; tools/run uses it too.
# Every setting can be overridden from the environment.
here=$(cd "$(dirname "$0")" && pwd)
: "${LUDORAX_CACHE:=${XDG_CACHE_HOME:-$HOME/.cache}/ludorax}"
: "${WINEPREFIX:=$LUDORAX_CACHE/wine/prefix64}"
: "${WINEARCH:=win64}"
: "${WINEDEBUG:=-all}"                   # no fixme/err noise
: "${WINEDLLOVERRIDES:=mscoree,mshtml=}" # never look for Mono or Gecko
: "${WINE_EMU_PERSIST:=120}"             # seconds the wineserver outlives its last client
# No sound device here: ALSA's null device takes whatever Wine plays.
: "${ALSA_CONFIG_PATH:=$here/alsa-null.conf}"
: "${LUDORAX_DISPLAY:=:97}"
export WINEPREFIX WINEARCH WINEDEBUG WINEDLLOVERRIDES ALSA_CONFIG_PATH

mkdir -p "$WINEPREFIX"
(
  flock 9
  # Windows need an X display: bring up our own Xvfb when none is given.
  if [ -z "$DISPLAY" ]; then
    n=${LUDORAX_DISPLAY#:}
    if [ ! -e "/tmp/.X11-unix/X$n" ]; then
      setsid Xvfb "$LUDORAX_DISPLAY" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 9>&- &
      i=0; while [ ! -e "/tmp/.X11-unix/X$n" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i+1)); done
    fi
  fi
  # The wineserver and Wine's service processes start with stdio detached and without
  # the lock: otherwise they inherit the first test's pipes and CTest waits for them.
  # 'wineserver -p' exits 0 when it started a server, non-zero when one runs already.
  drives_ready=
  if [ -e "$WINEPREFIX/dosdevices/t:" ] && grep -qs '^"z:"="network"' "$WINEPREFIX/system.reg"; then
    drives_ready=1
  fi
  if wineserver -p"$WINE_EMU_PERSIST" </dev/null >/dev/null 2>&1 9>&-; then
    if [ -f "$WINEPREFIX/system.reg" ]; then
      DISPLAY=${DISPLAY:-$LUDORAX_DISPLAY} wine wineboot </dev/null >/dev/null 2>&1 9>&-
    else
      # First use: create the prefix.
      DISPLAY=${DISPLAY:-$LUDORAX_DISPLAY} wine wineboot -i </dev/null >/dev/null 2>&1 9>&-
    fi
    # The CJK font links and face names, the virtual desktop and no crash debugger, also
    # for older prefixes. As UTF-16: regedit reads other text in the locale's code page,
    # which garbles the Chinese face names.
    reg="$WINEPREFIX/ludorax-prefix.reg"
    { printf '\377\376'; iconv -f UTF-8 -t UTF-16LE "$here/wine-prefix.reg"; } >"$reg"
    DISPLAY=${DISPLAY:-$LUDORAX_DISPLAY} wine regedit /S "$(winepath -w "$reg" 2>/dev/null)" </dev/null >/dev/null 2>&1 9>&-
    # T: is a folder of the prefix's own: the one fixed drive that the download manager may
    # choose for its folder (C: holds Program Files; Z:, the host's root, is a network drive
    # by the file above). Wine's mount manager reads the drives and their types when it
    # starts, so a prefix that gets them only now starts once more.
    if [ -z "$drives_ready" ]; then
      mkdir -p "$WINEPREFIX/drive_t"
      [ -e "$WINEPREFIX/dosdevices/t:" ] || ln -s ../drive_t "$WINEPREFIX/dosdevices/t:"
      wineserver -k </dev/null >/dev/null 2>&1 9>&-
      wineserver -w </dev/null >/dev/null 2>&1 9>&-
      wineserver -p"$WINE_EMU_PERSIST" </dev/null >/dev/null 2>&1 9>&-
      DISPLAY=${DISPLAY:-$LUDORAX_DISPLAY} wine wineboot </dev/null >/dev/null 2>&1 9>&-
    fi
    # The virtual desktop's process lives as long as the wineserver. Started by the first
    # program that opens a window, it would hold that program's pipes and CTest would
    # wait for it; so it is started here, detached.
    DISPLAY=${DISPLAY:-$LUDORAX_DISPLAY} setsid wine explorer.exe /desktop=Default,1024x768 </dev/null >/dev/null 2>&1 9>&- &
  fi
) 9>"$WINEPREFIX.lock"
: "${DISPLAY:=$LUDORAX_DISPLAY}"
export DISPLAY
exec wine "$@"
