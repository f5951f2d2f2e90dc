#!/usr/bin/env bash
# translations_test.sh: translations/kestrion_en.ts holds every text of the windows' sources,
# each translated, and none that the sources no longer have.
set -u
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$(dirname "$0")/check.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$root/translations/kestrion_en.ts" "$work/now.ts"
"$root/scripts/update-translations" "$work/now.ts"
check "the catalogue holds the sources' texts and no others" "" \
  "$(diff "$root/translations/kestrion_en.ts" "$work/now.ts" | head -20)"
check "every text is translated" 0 "$(grep -c 'type="unfinished"\|type="vanished"\|type="obsolete"' "$work/now.ts")"
exit $fail
