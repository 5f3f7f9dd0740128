#!/usr/bin/env bash
# Fails when a Windows program imports a DLL that Windows itself does not ship (a MinGW runtime
# such as libstdc++-6.dll or libwinpthread-1.dll would mean the static link did not take).
set -euo pipefail
exe=$1
# The x86_64 objdump reads both PE32 and PE32+.
objdump=x86_64-w64-mingw32-objdump
allowed='^(kernel32|user32|gdi32|shell32|advapi32|comctl32|comdlg32|ole32|oleaut32|olepro32|uuid|msvcrt|ucrtbase|shlwapi|version|winmm|ntdll|api-ms-win-[a-z0-9-]+)\.dll$'
mapfile -t dlls < <("$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
bad=()
for dll in "${dlls[@]}"; do
  [[ $dll =~ $allowed ]] || bad+=("$dll")
done
if [[ ${#bad[@]} -gt 0 ]]; then
  echo "check-imports: $exe needs DLLs that Windows does not ship: ${bad[*]}" >&2
  exit 1
fi
echo "check-imports: $exe imports only system DLLs: ${dlls[*]}"
