#!/usr/bin/env bash
# The shipped binary must not carry the test doubles: they live in tests/support only.
set -euo pipefail
binary=$1
symbols=$(nm -C "$binary")
found=$(grep -E 'platform::(FakeWebService|FakeDevice|MemorySettingsStore|RecordingAnalytics|RecordingUrlOpener)\b' <<<"$symbols" || true)
if [ -n "$found" ]; then
  echo "test doubles in $binary:"
  echo "$found" | head -n 5
  exit 1
fi
# The check is only worth something if the symbols can be read at all.
grep -q 'platform::CurlWebService' <<<"$symbols" || { echo "no symbols read from $binary"; exit 1; }
echo "no test doubles in $binary"
