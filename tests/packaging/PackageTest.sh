#!/usr/bin/env bash
# Builds the Debian packages from this build's programs, unpacks them into a temporary folder
# (dpkg-deb -x) and runs what they hold from there: the versions, the holiday tool, the
# console's scheduled run on a demo database, konfig there, the manual pages and the systemd
# units.
#   PackageTest.sh BUILD_DIR VERSION
set -euo pipefail

build=$1
version=$2
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing; run scripts/install-deps" >&2; exit 1; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# zstd instead of the release's gzip: the sanitizer build's programs are large, and the test
# is about what the package holds, not how tightly. cpack first runs the build tree's
# preinstall target, which with Makefiles checks and rebuilds the whole build: the test runs
# after the build, and a build started from inside it would race the tests running beside it.
# A generator without that target (Ninja) makes cpack install straight from the build's
# install scripts, which are the same for every generator.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" \
  -D CPACK_CMAKE_GENERATOR=Ninja \
  -D CPACK_DEBIAN_COMPRESSION_TYPE=zstd >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log" >&2; exit 1; }
deb="$tmp/out/velqor-console_${version}_$(dpkg --print-architecture).deb"
[[ -f $deb ]] || { ls -l "$tmp/out" >&2; echo "FAIL: no $deb" >&2; exit 1; }

# Dependencies as dpkg-shlibdeps computed them, plus adduser for the maintainer script;
# no Qt for the console's package.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for pkg in adduser libc6 libodbc2 libsqlite3-0 libstdc++6; do
  [[ ",$depends" == *", $pkg"* || "$depends" == "$pkg"* ]] || fail "Depends lacks $pkg"
done
[[ $depends != *qt6* ]] || fail "the console's package depends on Qt"
[[ $(dpkg-deb -f "$deb" Recommends) == *tdsodbc* ]] || fail "tdsodbc not recommended"

# The Qt programs, once the build has them, come in a package of their own.
for dialogs in "$tmp"/out/velqor-dialogs_*.deb; do
  [[ -f $dialogs ]] || continue
  [[ $(dpkg-deb -f "$dialogs" Depends) == *libqt6* ]] || fail "velqor-dialogs does not depend on Qt"
  listing=$(dpkg-deb -c "$dialogs")
  [[ $listing =~ \./usr/bin/(dialogs|regionen)($'\n'|$) ]] || fail "velqor-dialogs holds no program"
done

root="$tmp/root"
dpkg-deb -x "$deb" "$root"
dpkg-deb -e "$deb" "$tmp/control"
for script in postinst prerm postrm; do
  [[ -x $tmp/control/$script ]] || fail "maintainer script $script missing or not executable"
  sh -n "$tmp/control/$script" || fail "maintainer script $script does not parse"
done
grep -q 'install -d -m 0750 -o velqor -g velqor /var/lib/velqor' "$tmp/control/postinst" ||
  fail "postinst does not create /var/lib/velqor"

out=$("$root/usr/bin/dedudor" --version)
[[ $out == "dedudor (Velqor) $version" ]] || fail "dedudor --version said '$out'"
out=$("$root/usr/bin/holidays" 2025 BA)
[[ $out == *"2025-01-01;BA;F001;Neujahr"* && $out == *"2025-12-25;BA;"* ]] || fail "holidays 2025 BA said '$out'"

for page in dedudor dbinit demoshow holidays konfig; do
  file="$root/usr/share/man/man1/$page.1.gz"
  zcat "$file" 2>/dev/null | grep -q '^\.SH OPTIONS' || fail "manual page $page.1.gz missing or without options"
done
zcat "$root/usr/share/man/man1/dedudor.1.gz" | grep -q -- '--run' || fail "dedudor.1 does not explain --run"
zcat "$root/usr/share/man/man1/konfig.1.gz" | grep -q -- '--login' || fail "konfig.1 does not explain --login"
for file in usr/share/velqor/schema/sqlite.sql usr/share/velqor/schema/demo-data.sql \
            usr/share/doc/velqor-console/README.md usr/share/doc/velqor-console/copyright \
            usr/share/doc/velqor-console/changelog.gz; do
  [[ -s $root/$file ]] || fail "$file missing"
done

# The scheduled run from the unpacked programs: no key is read (the rest of standard input
# is still there afterwards), rows are written, exit code 0.
work="$tmp/work"
mkdir "$work"
(cd "$work" && "$root/usr/bin/dbinit" --demo demo.db >/dev/null)
printf '[db]\r\nclient=sqlite\r\ntype=MSSQL\r\nmssqldatabase=demo.db\r\nuser=velqor\r\n' >"$work/qalmo.ini"
out=$(cd "$work" && { "$root/usr/bin/dedudor" --run f >/dev/null; echo "rc=$?"; echo "left=$(cat)"; } <<<"xq")
[[ $out == $'rc=0\nleft=xq' ]] || fail "dedudor --run f: '$out'"
rows=$("$root/usr/bin/demoshow" --total "$work/demo.db")
((rows > 0)) || fail "dedudor --run f wrote no rows"
out=$(cd "$work" && VELQOR_USER_PASSWORD=velqor "$root/usr/bin/konfig" set FEIERTAGEGESETZ 1 --login ADMIN)
[[ $out == "FEIERTAGEGESETZ = 1 ab 01.01.2000" ]] || fail "konfig set FEIERTAGEGESETZ 1 said '$out'"
out=$(cd "$work" && "$root/usr/bin/konfig" get FEIERTAGEGESETZ)
[[ $out == 1 ]] || fail "konfig get FEIERTAGEGESETZ said '$out'"

# The units name the installed program and the working directory the package creates.
units="$root/lib/systemd/system"
grep -qx 'ExecStart=/usr/bin/dedudor --run f' "$units/velqor-holidays.service" || fail "ExecStart"
grep -qx 'WorkingDirectory=/var/lib/velqor' "$units/velqor-holidays.service" || fail "WorkingDirectory"
grep -qx 'User=velqor' "$units/velqor-holidays.service" || fail "User"
if command -v systemd-analyze >/dev/null; then
  # systemd-analyze checks ExecStart inside --root, which needs the system's own units there.
  find /lib/systemd/system -maxdepth 1 -type f -exec cp -n -t "$units/" {} +
  systemd-analyze verify --man=no --root="$root" "$units/velqor-holidays.service" \
    "$units/velqor-holidays.timer" || fail "systemd-analyze verify"
else
  echo "systemd-analyze not installed: the units were not verified"
fi

if ((failures > 0)); then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package $(basename "$deb") passed"
