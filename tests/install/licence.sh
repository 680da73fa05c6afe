#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file of the project says its licence in one of its first lines.
# Usage: licence.sh SOURCE_DIR
set -euo pipefail
cd "$1"
missing=0
while IFS= read -r -d '' file; do
    if ! head -n 3 "$file" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later'; then
        echo "no licence line: ${file#./}" >&2
        missing=1
    fi
done < <(find . \( -path ./build -o -path ./.git -o -path '*/fixtures' \) -prune -o -type f \
    \( -name '*.cpp' -o -name '*.h' -o -name CMakeLists.txt -o -name '*.1.in' \
       -o -path ./scripts/run -o -path ./scripts/test -o -path ./scripts/package \
       -o -path ./scripts/fuzz -o -path ./scripts/drawassets -o -path './scripts/lib/*' \
       -o -path ./.ci/run -o -path ./bench/run -o -name '*.sh' \) -print0)
exit "$missing"
