#!/usr/bin/env bash
# Fails when a C++ source of the project differs from what clang-format makes of it with
# the project's .clang-format, and names the files; `make format` mends them.
# Usage: format_check.sh SOURCE_DIR
set -uo pipefail
cd "${1:?usage: format_check.sh SOURCE_DIR}" || exit 1
command -v clang-format >/dev/null || { echo "FAIL - clang-format is not installed"; exit 1; }
mapfile -t files < <(find model display interaction aids tools app tests bench \
  -name '*.cpp' -o -name '*.h' | sort)
[ ${#files[@]} -gt 0 ] || { echo "FAIL - no C++ sources found"; exit 1; }
bad=()
for f in "${files[@]}"; do
  clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
  printf 'not formatted: %s\n' "${bad[@]}"
  echo "format: ${#bad[@]} files not formatted"
  exit 1
fi
echo "format: ${#files[@]} files formatted"
