#!/bin/sh
# Builds the Debian package from the build folder as a user would (cpack -G DEB), unpacks it with dpkg-deb
# and runs the unpacked programs: zkprog-cli's help, and its SMS listing of the example file, which must be
# byte for byte that of the zkprog-cli built beside it.
#   package_test.sh BUILD_DIR EXAMPLES_DIR
set -eu
build=$1
examples=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data" ZKPROG_HOME="$work/home/"
mkdir -p "$work/home"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

(cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$work"/out/zkprog_*.deb)
dpkg-deb -x "$deb" "$work/root"
root=$work/root

for file in usr/bin/zkprog usr/bin/zkprog-cli usr/share/man/man1/zkprog.1.gz usr/share/man/man1/zkprog-cli.1.gz \
    usr/share/doc/zkprog/copyright usr/share/doc/zkprog/changelog.gz usr/share/applications/zkprog.desktop \
    usr/share/mime/packages/zkprog.xml usr/share/icons/hicolor/scalable/apps/zkprog.svg \
    usr/share/metainfo/zkprog.metainfo.xml; do
    [ -f "$root/$file" ] || fail "the package lacks /$file"
done
[ ! -e "$root/usr/bin/zkmodule-sim" ] || fail "the simulator is not for the package"
for program in zkprog zkprog-cli; do
    readelf -S "$root/usr/bin/$program" | grep -q '\.debug_info' && fail "$program is not stripped"
done
depends=$(dpkg-deb -f "$deb" Depends)
for package in qt6-qpa-plugins libqt6sql6-sqlite qt6-translations-l10n libqt6widgets6 libqrencode4 libcurl4; do
    echo "$depends" | grep -q "$package" || fail "Depends lacks $package: $depends"
done

"$root/usr/bin/zkprog-cli" --help >"$work/help.txt" || fail "zkprog-cli --help"
grep -q '^Usage: zkprog-cli COMMAND' "$work/help.txt" || fail "zkprog-cli --help printed no usage"
[ "$("$root/usr/bin/zkprog" --version)" = "zkprog 1.9" ] || fail "zkprog --version"
"$root/usr/bin/zkprog-cli" sms "$examples/office.zkl" >"$work/packaged.txt" || fail "zkprog-cli sms"
"$build/cli/zkprog-cli" sms "$examples/office.zkl" >"$work/built.txt"
grep -q '^\*4711\*P' "$work/packaged.txt" || fail "the listing holds no command"
cmp "$work/packaged.txt" "$work/built.txt" || fail "the packaged listing differs from the built one"
echo "package $(basename "$deb"): contents, stripped programs, dependencies, --help and sms as built"
