# Shared by the scripts that run Windows programs: one Wine prefix per build tree, made once
# and reused, a persistent wineserver, and (as root) an unprivileged user to run Wine as.
# Source it, then call kw_init BUILD_DIR.

KW_WINE=/usr/lib/wine/wine64
KW_SERVER=/usr/lib/wine/wineserver
KW_USER=kestro-wine

kw_init() {
  KW_BUILD=$(cd "$1" && pwd)
  export WINEPREFIX="$KW_BUILD/wine"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  # Chinese arguments reach wmain intact only under a UTF-8 locale.
  export LC_ALL=C.UTF-8
  if [ "$(id -u)" -eq 0 ]; then
    KW_AS_ROOT=1
    KW_HOME=$(getent passwd "$KW_USER" | cut -d: -f6)
    [ -n "$KW_HOME" ] || { echo "user $KW_USER is missing: run tools/setup.sh" >&2; return 1; }
  else
    KW_AS_ROOT=0
    KW_HOME=$HOME
  fi
}

# Runs a command as the Wine user, with the prefix's environment.
kw_run() {
  if [ "$KW_AS_ROOT" -eq 1 ]; then
    setpriv --reuid="$KW_USER" --regid="$KW_USER" --init-groups \
      env HOME="$KW_HOME" USER="$KW_USER" "$@"
  else
    "$@"
  fi
}

kw_wine() { kw_run "$KW_WINE" "$@"; }

# The Wine user must be able to reach the build tree; grant search (not read) on the folders above it.
kw_grant_traverse() {
  [ "$KW_AS_ROOT" -eq 1 ] || return 0
  local d=$KW_BUILD
  while [ "$d" != "/" ]; do
    if ! setpriv --reuid="$KW_USER" --regid="$KW_USER" --init-groups test -x "$d"; then
      chmod o+x "$d"
    fi
    d=$(dirname "$d")
  done
}

kw_ensure_prefix() {
  kw_grant_traverse
  if [ -f "$WINEPREFIX/.kestro-ready" ]; then return 0; fi
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  [ "$KW_AS_ROOT" -eq 1 ] && chown "$KW_USER:$KW_USER" "$WINEPREFIX"
  echo "Creating the Wine prefix $WINEPREFIX (once per build tree)..."
  kw_wine wineboot -i </dev/null >"$KW_BUILD/wineboot.log" 2>&1
  # The skin asks for this face; WenQuanYi Micro Hei stands in for it.
  kw_wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
    /v '微软雅黑' /t REG_SZ /d 'WenQuanYi Micro Hei' /f </dev/null >>"$KW_BUILD/wineboot.log" 2>&1
  kw_run "$KW_SERVER" -w
  kw_run touch "$WINEPREFIX/.kestro-ready"
}

# Wine's services inherit the first process's output: start them detached, so that no pipe
# of ours (a capture, CI's log) stays open after our programs end.
kw_start() {
  # A server left running from an earlier session is as good as a new one.
  kw_run "$KW_SERVER" -p </dev/null >/dev/null 2>&1 || true
  kw_wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

kw_stop() {
  kw_run "$KW_SERVER" -k </dev/null >/dev/null 2>&1 || true
}

# Converts a Unix path to the Windows path Wine shows for it (through drive Z:).
kw_winpath() { printf 'Z:%s' "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")" | tr '/' '\\'; }
