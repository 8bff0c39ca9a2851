#!/usr/bin/env bash
# lnkinfo_check.sh BUILD_DIR: installs silently with shortcuts, then reads every shortcut file
# with lnkinfo (liblnk-utils), a parser independent of Wine's shell, and checks target,
# arguments, working directory, show command and the absence of description and icon.
set -u
here=$(cd "$(dirname "$0")/../../tools" && pwd)
. "$here/wine.sh"
kw_init "$1"
kw_start

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

winvar() { kw_wine cmd /c "echo %$1%" </dev/null 2>/dev/null | tr -d '\r\n'; }
unixpath() { kw_wine winepath -u "$1" </dev/null 2>/dev/null | tr -d '\r\n'; }

name='Kestro_Vantra会员专用版'
dir='C:\lnkcheck\kestro'
appdata=$(unixpath "$(winvar APPDATA)")
public=$(unixpath "$(winvar PUBLIC)")
programdata=$(unixpath "$(winvar ProgramData)")
[ -n "$appdata" ] && [ -n "$public" ] && [ -n "$programdata" ] || { echo "cannot resolve the shell folders"; exit 1; }

quick="$appdata/Microsoft/Internet Explorer/Quick Launch"
group="$programdata/Microsoft/Windows/Start Menu/Programs/$name"
# The folders a Windows profile has; Wine's has none of them.
kw_run mkdir -p "$quick/User Pinned/TaskBar"
kw_run rm -f "$quick/$name.lnk" "$quick/User Pinned/TaskBar/$name.lnk" "$public/Desktop/$name.lnk"
kw_run rm -rf "$group" "$(unixpath "$dir")"

kw_wine "$KW_BUILD/kestro_setup.exe" /s x "$dir" 0 1 </dev/null >/dev/null 2>&1

# check LINK TARGET ARGUMENTS ("" for none)
check() {
  local link=$1 target=$2 arguments=$3 info show
  if [ ! -f "$link" ]; then fail "missing: $link"; return; fi
  info=$(lnkinfo "$link" 2>&1) || { fail "lnkinfo cannot read $link"; return; }
  field() { printf '%s\n' "$info" | sed -n "s/^[[:space:]]*$1[[:space:]]*: //p" | head -n1; }
  [ "$(field 'Local path')" = "$target" ] || fail "$link: target '$(field 'Local path')', expected '$target'"
  [ "$(field 'Working directory')" = "$dir" ] || fail "$link: working directory '$(field 'Working directory')'"
  [ "$(field 'Command line arguments')" = "$arguments" ] || fail "$link: arguments '$(field 'Command line arguments')'"
  if [ -z "$arguments" ]; then
    printf '%s\n' "$info" | grep -q 'Contains a command line arguments string' && fail "$link: has an arguments string"
  fi
  printf '%s\n' "$info" | grep -q 'Contains a description' && fail "$link: has a description"
  printf '%s\n' "$info" | grep -q 'Contains an icon location' && fail "$link: has an icon location"
  # lnkinfo of this version prints 0 as show command whatever the file holds: read the
  # header's 32 bits at 0x3C instead.
  show=$(od -An -tu4 -j60 -N4 "$link" | tr -d ' ')
  [ "$show" = "1" ] || fail "$link: show command $show"
  echo "ok: $link"
}

check "$group/$name.lnk" "$dir\\kestro.exe" "-e=4"
check "$group/修复LSP.lnk" "$dir\\NetStackFix.exe" ""
check "$group/卸载 $name.lnk" "$dir\\Uninstall.exe" ""
check "$quick/$name.lnk" "$dir\\kestro.exe" "-e=5"
check "$quick/User Pinned/TaskBar/$name.lnk" "$dir\\kestro.exe" "-e=5"
check "$public/Desktop/$name.lnk" "$dir\\kestro.exe" "-e=1"

kw_run rm -rf "$(unixpath "$dir")"
[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "every shortcut reads back as written"
