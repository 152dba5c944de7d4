#!/usr/bin/env bash
# Builds the Debian package from the built tree, checks its exact contents
# and its computed dependencies, unpacks it into a temporary root and runs the
# command-line companion from there: the programs must find their library and
# text table in the package's own folder, not in the build tree.
#   check_package.sh BUILD-DIR INSTALL-DIR WITH-APP VECTOR
#     INSTALL-DIR  the program folder below /usr (lib/tessaline)
#     WITH-APP     1 when the tree builds the desktop application
#     VECTOR       a message vector (key, text, message) to decrypt and encrypt
set -euo pipefail
build=$1 dir=$2 with_app=$3 vector=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2; echo "cpack failed" >&2; exit 1; }
debs=("$work"/out/tessaline_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "expected one tessaline_*.deb, found: ${debs[*]}" >&2; exit 1; }
deb=${debs[0]}
status=0

# Files and links with their modes; folders follow from them.
found=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { $2 = $3 = $4 = $5 = ""; print }' | tr -s ' ' | sort)
{
  echo "-rw-r--r-- ./usr/$dir/tsn_e.dat"
  echo "-rw-r--r-- ./usr/$dir/libtsn.so"
  echo "-rwxr-xr-x ./usr/$dir/tessaline-cli"
  echo "-rwxr-xr-x ./usr/$dir/tessaline-clipboard"
  echo "lrwxrwxrwx ./usr/bin/tessaline-cli -> ../$dir/tessaline-cli"
  echo "-rw-r--r-- ./usr/share/doc/tessaline/copyright"
  echo "-rw-r--r-- ./usr/share/doc/tessaline/changelog.gz"
  echo "-rw-r--r-- ./usr/share/man/man1/tessaline-cli.1.gz"
  if [ "$with_app" = 1 ]; then
    echo "-rwxr-xr-x ./usr/$dir/tessaline"
    echo "-rw-r--r-- ./usr/share/man/man1/tessaline.1.gz"
    echo "lrwxrwxrwx ./usr/bin/tessaline -> ../$dir/tessaline"
    echo "-rw-r--r-- ./usr/share/applications/org.tessaline.Tessaline.desktop"
    echo "-rw-r--r-- ./usr/share/metainfo/org.tessaline.Tessaline.metainfo.xml"
    echo "-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/org.tessaline.Tessaline.svg"
    echo "-rw-r--r-- ./usr/share/icons/hicolor/48x48/apps/org.tessaline.Tessaline.png"
  fi
} | sort >"$work/expected"
if ! diff -u "$work/expected" <(echo "$found") >"$work/list.diff"; then
  echo "the package's files differ (- expected, + packaged):" >&2
  cat "$work/list.diff" >&2
  status=1
fi

# The engine library is private, opened by path from the programs' folder:
# nothing is run at installation, so the package has no maintainer scripts.
control=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed -n 's|^\./\(..*\)|\1|p' | sort | tr '\n' ' ')
if [ "$control" != "control md5sums " ]; then
  echo "the package's control files are not just control and md5sums: $control" >&2
  status=1
fi

# Debian's own checker, for what it says about scripts and manual pages:
# no ldconfig for a private library, and a manual page for every program in
# /usr/bin. Other findings are shown but do not fail the test.
if ! command -v lintian >/dev/null 2>&1; then
  echo "lintian is missing (scripts/setup.sh installs it)" >&2
  status=1
else
  lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
  for tag in maintscript-calls-ldconfig package-has-unnecessary-activation-of-ldconfig-trigger \
             binary-without-manpage; do
    if grep -q ": $tag\b" "$work/lintian.log"; then
      echo "lintian: $(grep ": $tag\b" "$work/lintian.log" | tr '\n' ' ')" >&2
      status=1
    fi
  done
  if grep -q "^[EW]: " "$work/lintian.log"; then
    echo "lintian also reports:" >&2
    grep "^[EW]: " "$work/lintian.log" >&2
  fi
fi

# Computed from the binaries, so a program that links Qt must pull it in; the
# toolkit's translations are named by the package itself.
depends=$(dpkg-deb -f "$deb" Depends)
needs="libc6 libqt6core6"
[ "$with_app" = 1 ] && needs="$needs qt6-translations-l10n"
for needed in $needs; do
  grep -q "\b$needed\b" <<<"$depends" || { echo "Depends lacks $needed: $depends" >&2; status=1; }
done

root=$work/root
dpkg-deb -x "$deb" "$root"
# The software-centre data must find its menu entry and icon where they landed.
if [ "$with_app" = 1 ] && ! appstreamcli validate-tree --no-net "$root" >"$work/tree.log" 2>&1; then
  cat "$work/tree.log" >&2
  status=1
fi
cli=$root/usr/bin/tessaline-cli
mkdir "$work/home" "$work/run"
cd "$work/run"
# Nothing of the user's settings or of the build tree's libraries may help.
run_cli() { env -u LD_LIBRARY_PATH HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" "$cli" "$@"; }

# Key files readable by the owner only, as a person keeps them: the program
# warns about any other.
umask 077
printf 'correct horse battery staple\n' >key.txt
# A Linux text file comes back byte for byte.
printf 'Meet me at the north gate.\n\tBring the charts; Grüße an Ann.\n' >letter.txt
if run_cli encrypt --key-file key.txt -o message.txt letter.txt &&
   run_cli decrypt --key-file key.txt -o decrypted.txt message.txt; then
  cmp -s letter.txt decrypted.txt || { echo "round trip through the unpacked program changed the text" >&2; status=1; }
else
  echo "the unpacked tessaline-cli failed to encrypt and decrypt" >&2
  status=1
fi

# The vector's values, unfolded, with their escapes applied.
value() {
  awk -v name="$1" '
    index($0, name ": ") == 1 { v = substr($0, length(name) + 3); on = 1; next }
    on && /^ / { v = v substr($0, 2); next }
    { on = 0 }
    END { printf "%s", v }' "$vector"
}
printf '%b\n' "$(value key)" >vector-key.txt
printf '%b' "$(value text)" >vector-text.txt
printf '%b' "$(value message)" >vector-message.txt
if run_cli decrypt --keep-line-ends --key-file vector-key.txt -o vector-decrypted.txt vector-message.txt; then
  cmp -s vector-text.txt vector-decrypted.txt || { echo "$(basename "$vector"): decrypted text differs" >&2; status=1; }
else
  echo "$(basename "$vector"): the unpacked tessaline-cli could not decrypt the recorded message" >&2
  status=1
fi
run_cli encrypt --key-file vector-key.txt -o vector-encrypted.txt vector-text.txt &&
  cmp -s vector-message.txt vector-encrypted.txt ||
  { echo "$(basename "$vector"): encrypting the text did not give the recorded message" >&2; status=1; }

[ $status -eq 0 ] && echo "package $(basename "$deb") checked: $(wc -l <"$work/expected") files, CLI runs from the unpacked root"
exit $status
