#!/usr/bin/env bash
# The error dialog's usage address names the README, both for the program in
# the build tree and for the program as `cmake --install` installs it.
set -uo pipefail
build=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null || { echo "FAILED: cmake --install"; exit 1; }
failures=0
for bin in "$build/bin" "$work/prefix/bin"; do
  # Unattended, the dialog is written to standard error.
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/Report" 2>&1 >/dev/null)
  address=$(sed -n 's/^(Please refer \(.*\) for usage context)$/\1/p' <<<"$err")
  page=${address#file://}
  if [ "$address" != "$page" ] && cmp -s "$page" "$source/README.md"; then
    echo "ok: $bin/Report refers to $address"
  else
    echo "FAILED: $bin/Report refers to '$address', which is not the README"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ]
