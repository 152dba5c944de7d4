#!/usr/bin/env bash
# Cross-builds tsn.dll and reads its export and import tables: a caller binds
# exactly the nine decorated stdcall names, and a DLL dropped beside any
# program must need nothing but what every 32-bit Windows has.
#   check_dll_exports.sh BUILD-DLL-SCRIPT BUILD-FOLDER OBJDUMP
set -euo pipefail
dll=$("$1" "$2" 2>"$2.build.log") || { cat "$2.build.log" >&2; exit 1; }
objdump=$3
status=0

headers=$("$objdump" -p "$dll")
if ! grep -q "file format pei-i386" <<<"$headers"; then
  echo "not a 32-bit Windows DLL: $dll" >&2
  status=1
fi

# The names between the "[Ordinal/Name Pointer] Table" line and the next blank line.
exports=$(awk '/\[Ordinal\/Name Pointer\] Table/ { on = 1; next }
               on && NF == 0 { on = 0 }
               on { print $NF }' <<<"$headers" | sort)
expected=$(printf '%s\n' _alb@0 _dalb@0 _oi@12 _eb@16 _db@16 _cob@16 _dcob@16 _cci@4 _mt@8 | sort)
if [ "$exports" != "$expected" ]; then
  echo "exports differ (- expected, + found):" >&2
  diff <(echo "$expected") <(echo "$exports") >&2 || true
  status=1
fi

# KERNEL32 and the system C runtime: msvcrt, or the universal CRT for
# toolchains that target it.
imports=$(awk '/DLL Name:/ { print $3 }' <<<"$headers")
if [ -z "$imports" ]; then
  echo "no import table found in $dll" >&2
  status=1
fi
while read -r name; do
  case "${name,,}" in
    kernel32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-crt-*.dll) ;;
    *) echo "imports $name, which a plain Windows system does not have" >&2; status=1 ;;
  esac
done <<<"$imports"

[ $status -eq 0 ] && echo "tsn.dll exports the nine names and imports only: $(echo $imports)"
exit $status
