#!/usr/bin/env bash
# The shipped binary must not carry the test doubles: they live in tests/support only.
set -euo pipefail
binary=$1
symbols=$(nm -C "$binary")
found=$(echo "$symbols" | grep -E 'platform::(FakeWebService|FakeDevice|MemorySettingsStore|RecordingAnalytics|RecordingUrlOpener)\b' || true)
if [ -n "$found" ]; then
  echo "test doubles in $binary:"
  echo "$found" | head -n 5
  exit 1
fi
# The check is only worth something if the symbols can be read at all.
echo "$symbols" | grep -q 'platform::CurlWebService' || { echo "no symbols read from $binary"; exit 1; }
echo "no test doubles in $binary"
