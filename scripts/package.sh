#!/usr/bin/env bash
# Builds the Debian package of the app, mirabelt_VERSION_ARCH.deb, in a
# build folder of its own (build-package/, or the folder given) and checks it
# with lintian. Install it with: sudo apt-get install ./build-package/mirabelt_*.deb
# MIRABELT_MAINTAINER sets the package's Maintainer field.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(realpath -m "${1:-$root/build-package}")
cd "$root"
# dpkg-shlibdeps (dpkg-dev) finds the libraries' packages, lintian checks, and
# the JDK builds the Java host's jar that the package carries.
MIRABELT_SETUP_EXTRA="${MIRABELT_SETUP_EXTRA:-} dpkg-dev lintian openjdk-17-jdk-headless" scripts/setup.sh
# Optimised as the tests build it (the package's program is stripped); a
# compiler's new warning does not stop a package build.
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DMIRABELT_WERROR=OFF)
if [ -n "${MIRABELT_MAINTAINER:-}" ]; then options+=("-DMIRABELT_PACKAGE_MAINTAINER=$MIRABELT_MAINTAINER"); fi
scripts/build.sh "$dir" "${options[@]}"
rm -f "$dir"/mirabelt_*.deb
cpack --config "$dir/CPackConfig.cmake" -B "$dir" >/dev/null
deb=$(ls "$dir"/mirabelt_*.deb)
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb"
fi
echo "package: $deb"
