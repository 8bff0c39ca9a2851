#!/usr/bin/env bash
# check_imports.sh OBJDUMP EXE... : fails when an executable imports a DLL that is not a Known
# DLL of Windows (loaded from System32 whatever lies beside the program). A missing executable
# (the 32-bit build not made) fails too, since the shipped one must be checked.
set -u
objdump=$1; shift
allowed='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|shlwapi|gdiplus|msvcrt)\.dll$'
status=0
for exe in "$@"; do
  if [ ! -f "$exe" ]; then echo "missing: $exe"; status=1; continue; fi
  while read -r dll; do
    if ! printf '%s\n' "$dll" | tr 'A-Z' 'a-z' | grep -Eq "$allowed"; then
      echo "$exe imports $dll, which is not a Known DLL"; status=1
    fi
  done < <("$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p')
  echo "$exe: $("$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr '\n' ' ')"
done
exit $status
