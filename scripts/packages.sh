# SPDX-License-Identifier: GPL-2.0-or-later
# The Debian packages Lokatrix is built and tested with.
# po4a and gettext translate the manual pages while Lokatrix is built.
# cairo and Pango set lokatrix-sheet's PDF pages, in the DejaVu fonts. The
# builds set up their tests too (./run.sh shares its build with ./test.sh),
# so GoogleTest is needed to build at all; its sources (googletest) also
# build it for the page and the aarch64 build. The steps and the answer key
# count exactly with Boost.Multiprecision's fixed-width integers (libboost-dev,
# header-only, so nothing of it is linked or installed with Lokatrix).
BUILD_PACKAGES=(cmake make g++ pkg-config libpng-dev zlib1g-dev libsdl2-dev unifont po4a gettext
  libboost-dev libcairo2-dev libpango1.0-dev fonts-dejavu-core googletest libgtest-dev libgmock-dev)
TEST_PACKAGES=(libbenchmark-dev xvfb xdotool x11-utils imagemagick
  util-linux mount dosfstools iproute2 desktop-file-utils appstream openbox man-db poppler-utils)
# For the fuzz targets, which CI runs.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# For the check that every C++ file keeps the project's .clang-format,
# which CI runs.
FORMAT_PACKAGES=(clang-format-14)
# For the solver's tests cross-built for aarch64 and run under qemu-user,
# which CI runs.
CROSS_PACKAGES=(g++-aarch64-linux-gnu qemu-user)
# For building the Debian package (scripts/build-deb), and for checking it
# and its desktop files as CI does.
DEB_PACKAGES=(dpkg-dev file)
DEB_CHECK_PACKAGES=(lintian desktop-file-utils appstream man-db mmdebstrap)
# For the web page (./run.sh --web builds and serves it) and its tests:
# Emscripten; headless Chromium and WebKitGTK's MiniBrowser (on Xvfb), each
# driven by Selenium through its WebDriver, and headless Firefox ESR, driven
# by puppeteer-core (pinned in package-lock.json, installed by npm); Pillow
# for screenshots.
WEB_SERVE_PACKAGES=(emscripten nodejs python3)
WEB_PACKAGES=("${WEB_SERVE_PACKAGES[@]}" chromium chromium-driver webkit2gtk-driver xvfb
  firefox-esr python3-selenium python3-pil)
# For the memory benchmark of lokatrix-script (GNU time's peak memory), and
# npm for the node tools pinned in package-lock.json (Lighthouse, in the web
# page's benchmark; scripts/install-node-tools installs them).
# Node.js from another source than Debian's brings its own npm, with which
# Debian's npm package cannot be installed: that one is asked for only where
# no npm is found.
NPM_PACKAGES=()
command -v npm >/dev/null 2>&1 || NPM_PACKAGES=(npm)
BENCH_PACKAGES=(time "${NPM_PACKAGES[@]}")
# The Firefox tests install puppeteer-core with npm too.
WEB_PACKAGES+=("${NPM_PACKAGES[@]}")
