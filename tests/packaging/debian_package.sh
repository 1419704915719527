#!/usr/bin/env bash
# Builds the Debian package from the build folder $1 into a folder of its own and checks it:
# lintian finds nothing to warn about, the libraries' packages are among its dependencies,
# and it holds the program with its desktop files and nothing under /etc.
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" ||
  { cat "$out/cpack.log" >&2; fail "cpack could not build the package"; }
deb=$(find "$out" -maxdepth 1 -name '*.deb')
[ -n "$deb" ] || fail "cpack wrote no .deb"

lintian --fail-on error,warning "$deb" 2> >(grep -v 'root privileges' >&2) ||
  fail "lintian found faults in the package"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6svg6 libx11-6 libxrandr2 libuuid1 qt6-qpa-plugins; do
  [[ ",$depends," =~ [,\ ]${library}[\ ,] ]] || fail "Depends lacks $library: $depends"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/bin/tavimora ./usr/libexec/tavimora/tavimora-http.so \
            ./usr/share/applications/org.tavimora.Tavimora.desktop \
            ./usr/share/metainfo/org.tavimora.Tavimora.metainfo.xml \
            ./usr/share/icons/hicolor/scalable/apps/org.tavimora.Tavimora.svg \
            ./usr/share/icons/hicolor/48x48/apps/org.tavimora.Tavimora.png \
            ./usr/share/man/man1/tavimora.1.gz; do
  grep -qxF "$file" <<<"$contents" || fail "the package lacks $file"
done
! grep -q '^\./etc/' <<<"$contents" || fail "the package installs under /etc"
echo "PASS debian package"
