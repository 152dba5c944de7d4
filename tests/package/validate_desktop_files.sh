#!/usr/bin/env bash
# The menu entry and the software-centre data, as the desktop's own tools read
# them: any remark, not only an error, fails.
#   validate_desktop_files.sh PACKAGING-DIR
set -euo pipefail
status=0
for entry in "$1"/*.desktop; do
  remarks=$(desktop-file-validate "$entry" 2>&1) || status=1
  [ -z "$remarks" ] || { echo "$remarks" >&2; status=1; }
done
for metainfo in "$1"/*.metainfo.xml; do
  appstreamcli validate --no-net "$metainfo" >&2 || status=1
done
exit $status
