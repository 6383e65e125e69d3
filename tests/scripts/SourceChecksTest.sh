#!/usr/bin/env bash
# The source checks report what they are there for: the cases plant lines into a copy of the
# sources, each check runs on the copy, and what it reports must be exactly the lines the cases
# expect (nothing for a line that is right, one or two lines for a fault). The copy without a
# planted line must pass both checks.
# Usage: SourceChecksTest.sh REPOSITORY_ROOT
set -uo pipefail
root=$(cd "${1:?usage: SourceChecksTest.sh REPOSITORY_ROOT}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$root"
find platform common log db terminal config calendar forms schema console dialogs tests bench fuzz \
  -type f \( -name '*.cpp' -o -name '*.h' \) -exec cp --parents -t "$work" {} +
mkdir -p "$work/scripts"
cp scripts/check-layers scripts/check-qt-text "$work/scripts/"

failures=0
# Runs check $1 on the copy; its exit code and standard error in $rc and $report.
run_check() {
  report=$("$work/scripts/$1" "$work" 2>&1 >/dev/null)
  rc=$?
}

for check in check-layers check-qt-text; do
  run_check "$check"
  if ((rc != 0)); then
    echo "FAIL: $check on the untouched copy: exit $rc" >&2
    echo "$report" >&2
    failures=$((failures + 1))
  fi
done

# check | file the line is appended to | planted line | expected report ('' = none; the line
# number of the planted line is filled in for @)
cases=(
  'check-layers|db/AuditRows.cpp|#include <log/SysLog.h>|db/AuditRows.cpp:@: <log/SysLog.h> is a header of this project: write #include "log/SysLog.h"'
  'check-layers|log/HostInit.cpp|#include <db/SqlLayer.h>|log/HostInit.cpp:@: <db/SqlLayer.h> is a header of this project: write #include "db/SqlLayer.h"
log/HostInit.cpp:@: log/ must not include "db/SqlLayer.h": db/ is not below log/'
  'check-layers|tests/db/AuditRowsTest.cpp|#  include <platform/text/Text.h>|tests/db/AuditRowsTest.cpp:@: <platform/text/Text.h> is a header of this project: write #include "platform/text/Text.h"'
  'check-layers|db/AuditRows.cpp|#include "log/SysLog.h"|'
  'check-layers|platform/sys/Files.cpp|#include <sys/stat.h>|'
  'check-layers|db/AuditRows.cpp|#include <QString>|'
  'check-qt-text|dialogs/regionen/RegionenPanes.cpp|  const QString s = QString::fromStdString(sName);|dialogs/regionen/RegionenPanes.cpp:@: converts a text itself (fromStdString); use GToQString, GFromQString or GSourceText of forms/QtText.h'
  'check-qt-text|forms/Dialog.cpp|  const std::string s = sText.toStdString();|forms/Dialog.cpp:@: converts a text itself (toStdString); use GToQString, GFromQString or GSourceText of forms/QtText.h'
  'check-qt-text|forms/NamedWidgets.h|  p->setObjectName(QString::fromLatin1(pszName));|forms/NamedWidgets.h:@: converts a text itself (fromLatin1); use GToQString, GFromQString or GSourceText of forms/QtText.h'
  'check-qt-text|dialogs/Login.cpp|  const QString s = QString::fromLocal8Bit(psz);|dialogs/Login.cpp:@: converts a text itself (fromLocal8Bit); use GToQString, GFromQString or GSourceText of forms/QtText.h'
  'check-qt-text|forms/dbcontrols/QRNDBEdit.cpp|  setText(QString::fromUtf8(sText.c_str()));|forms/dbcontrols/QRNDBEdit.cpp:@: converts a text itself (fromUtf8); use GToQString, GFromQString or GSourceText of forms/QtText.h'
  'check-qt-text|forms/Eingabe.cpp|  Edit1->insert(QString(QChar(cKey)));|forms/Eingabe.cpp:@: converts a text itself (QChar(cKey)); use GToQString, GFromQString or GSourceText of forms/QtText.h'
  'check-qt-text|dialogs/Main.cpp|  a << QString::fromLocal8Bit(argv[0]);|'
  'check-qt-text|forms/QtText.cpp|  const QByteArray b = s.toLatin1();|'
  'check-qt-text|forms/Dialog.cpp|  // fromStdString would read UTF-8|'
  'check-qt-text|forms/Dialog.cpp|  const QString s = QString("literal") + QLatin1String("qt_") + QChar(0x2026);|'
)

# Each check runs once over all of its planted lines (each reported on its own line).
for check in check-layers check-qt-text; do
  expected_all=
  planted=()
  for entry in "${cases[@]}"; do
    IFS='|' read -r case_check file line _ <<<"$entry"
    [[ $case_check == "$check" ]] || continue
    # a report of two lines continues after the first newline of the entry
    expected=${entry#*|*|*|}
    [[ -e $work/$file.orig ]] || cp "$work/$file" "$work/$file.orig"
    printf '%s\n' "$line" >>"$work/$file"
    planted+=("$file: $line")
    number=$(wc -l <"$work/$file")
    [[ -z $expected ]] || expected_all+="${expected//@/$number}"$'\n'
  done
  run_check "$check"
  for file in $(cd "$work" && find . -name '*.orig'); do mv "$work/$file" "$work/${file%.orig}"; done
  got=$(grep -v '^check-' <<<"$report" | sort)
  want=$(sort <<<"${expected_all%$'\n'}")
  if [[ $got != "$want" || $rc != 1 ]]; then
    echo "FAIL: $check with the planted lines" >&2
    printf '  %s\n' "${planted[@]}" >&2
    echo "  expected (exit 1):" >&2
    echo "$want" >&2
    echo "  reported (exit $rc):" >&2
    echo "$got" >&2
    failures=$((failures + 1))
  fi
done

if ((failures > 0)); then
  echo "SourceChecksTest: $failures case(s) failed" >&2
  exit 1
fi
echo "SourceChecksTest: ${#cases[@]} cases and the untouched copy passed"
