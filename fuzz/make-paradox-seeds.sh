#!/usr/bin/env bash
# Writes the seeds of the Paradox table fuzzer into the given folder: every table of a Paradox
# working directory made by kzp_legacy_demo (protected and plain tables, every field type, a memo
# file), each packed with its memo file as the harness expects ("PXMB", the table's length, the
# table, the memo file).
set -euo pipefail
out=$1
tool=${2:-build/src/kzp_legacy_demo}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tool" --bledne-wiersze "$work/books" >/dev/null
mkdir -p "$out"
find "$work/books" -iname '*.db' | while read -r table; do
  name=$(echo "${table#"$work/books/"}" | tr '/' '_')
  memo="${table%.*}.MB"
  if [ -f "$memo" ]; then
    python3 - "$table" "$memo" "$out/$name.px" <<'PY'
import struct, sys
t = open(sys.argv[1], 'rb').read(); m = open(sys.argv[2], 'rb').read()
open(sys.argv[3], 'wb').write(b'PXMB' + struct.pack('<I', len(t)) + t + m)
PY
  else
    cp "$table" "$out/$name.px"
  fi
done
