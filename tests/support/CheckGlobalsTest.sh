#!/usr/bin/env bash
# scripts/check-globals on a copy of the library's headers and of the reset's list, with
# declarations planted at the end of headers: each global or seam must fail the check, named by
# its file and line, and pass once it has a row; a constant or a member function must pass as
# it is; a row that names nothing must fail.
# Usage: CheckGlobalsTest.sh <repository root>
set -euo pipefail
root=$(cd "${1:?repository root}" && pwd)
check=$root/scripts/check-globals
list=tests/support/ProcessStateList.h
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

repo=$work/repo
mkdir -p "$repo"
(cd "$root" && find platform common log db terminal config calendar forms schema -name '*.h' \
  -exec cp --parents -t "$repo" {} + && cp --parents "$list" "$repo")

failures=0
fail() {
  echo "FAILED: $1" >&2
  failures=$((failures + 1))
}

# Appends text to a header of the copy; REPLY is the line of the text's first line that holds
# the word given.
plant() {
  local header=$repo/$1
  local begin
  begin=$(wc -l <"$header")
  printf '%b\n' "$2" >>"$header"
  REPLY=$(awk -v from="$begin" -v word="$3" \
    'FNR > from && index($0, word) { print FNR; exit }' "$header")
}

run() { "$check" "$repo" 2>&1; }

out=$(run) || fail "the unchanged copy: $out"

# Everything is planted at once and the check run once: it must name each global or seam at
# its line and nothing else, and pass once each has its row.
# header | declaration (\n between lines) | the name the check must give | a word of the line it
# must name, where that is not the one with the name (the first line of a declaration)
caught=(
  "common/Globals.h|extern int g_iPlanted;  // a comment|g_iPlanted"
  "log/SysLog.h|extern std::function<void(int iCode)>\n    g_pfnPlanted;|g_pfnPlanted|extern"
  "forms/Dialog.h|extern bool (*g_pfnPlantedKey)(int iKey);|g_pfnPlantedKey"
  "db/DbSeams.h|extern const std::string* g_psPlanted;|g_psPlanted"
  "config/Settings.h|inline std::string g_sPlanted = \"a // b\";|g_sPlanted"
  "calendar/Holidays.h|class TPlanted {\n public:\n  static std::vector<int> s_aiPlanted;\n};|s_aiPlanted"
  "platform/datetime/DateTime.h|void SetPlanted(std::function<int()> fnPlanted);|SetPlanted"
  "log/MessageBox.h|bool GSetPlanted(int iValue);|GSetPlanted"
  "platform/text/Text.h|TPlantedSettings& PlantedSettings();|PlantedSettings"
)
# No state: planted beside them, named by nothing.
passed=(
  "common/Globals.h|extern const int PLANTED_LIMIT;"
  "common/Globals.h|inline constexpr const char* PLANTED_NAME = \"x\";"
  "calendar/Holidays.h|class TPlantedToo {\n public:\n  static constexpr int MAX = 2 * 3;\n  static int Count(int i);\n  void SetPlanted(int i);\n};"
  "platform/text/Text.h|inline int PlantedTwice(int i) { return 2 * i; }"
  "platform/text/Text.h|const std::string& PlantedName();"
)
cp "$repo/$list" "$work/list.orig"
expected=()
for c in "${caught[@]}"; do
  IFS='|' read -r header text name marker <<<"$c"
  plant "$header" "$text" "${marker:-$name}"
  expected+=("$header:$REPLY: |$name")
done
for c in "${passed[@]}"; do
  IFS='|' read -r header text <<<"$c"
  plant "$header" "$text" ""
done
if out=$(run); then
  fail "the planted globals and seams passed the check"
else
  for e in "${expected[@]}"; do
    IFS='|' read -r where name <<<"$e"
    report=$(grep -F "$where" <<<"$out" || true)
    [[ $report == *"$name"* ]] || fail "$name planted at $where was not named there"
  done
  reports=$(grep -c 'is missing from the tests' <<<"$out" || true)
  ((reports == ${#caught[@]})) ||
    fail "${#caught[@]} globals and seams planted, $reports reported (no state reported?): $out"
fi
for c in "${caught[@]}"; do
  IFS='|' read -r header text name marker <<<"$c"
  printf 'LIBRARY_STATE(%s, )\n' "$name" >>"$repo/$list"
done
out=$(run) || fail "the planted globals and seams with their rows still failed: $out"

cp "$work/list.orig" "$repo/$list"
line=$(($(wc -l <"$repo/$list") + 1))
echo "LIBRARY_STATE(g_iGone, g_iGone = 0)" >>"$repo/$list"
if out=$(run); then
  fail "a row naming nothing passed the check"
else
  [[ $out == *"$list:$line: "*g_iGone* ]] || fail "the row naming nothing was not named: $out"
fi

if ((failures > 0)); then
  echo "CheckGlobalsTest: $failures case(s) failed" >&2
  exit 1
fi
echo "CheckGlobalsTest: every case as expected"
