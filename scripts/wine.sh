# Sourced by the scripts that run Windows programs: a private Wine prefix, and Wine's own
# processes around a run of tests.
#
#   use_wine_prefix <dir>   exports WINEPREFIX=<dir> and Wine's settings; makes the prefix
#                           on first use (about 20 s)
#   start_wine              starts the server and the prefix's services, detached from our
#                           output: started by the first test instead, they would inherit
#                           ctest's output pipe and hold it open, and ctest would never end
#   stop_wine               ends every Wine process of the prefix

use_wine_prefix() {
  export WINEPREFIX WINEARCH=win64 WINEDEBUG=-all
  WINEPREFIX=$(realpath -m "$1")
  # No Mono or Gecko installers, and no menu entries or file associations on the desktop.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  [ -f "$WINEPREFIX/.ready" ] && return 0
  echo "Making a Wine prefix in $WINEPREFIX"
  rm -rf "$WINEPREFIX"
  # Without a display, wineboot opens no window.
  (unset DISPLAY && wine wineboot -i >/dev/null 2>&1) || return 1
  wineserver -w
  # Metric-compatible faces for the common Windows fonts, and Wine's own, where Windows
  # programs look for fonts.
  cp /usr/share/fonts/truetype/liberation/*.ttf /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" || return 1
  # Wine draws each window's frame itself, so the X window is the whole Windows window.
  (unset DISPLAY && wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1) &&
    wineserver -w && touch "$WINEPREFIX/.ready"
}

start_wine() {
  wineserver -p >/dev/null 2>&1 && wine wineboot >/dev/null 2>&1
}

stop_wine() {
  wineserver -k >/dev/null 2>&1
  wineserver -w
}
