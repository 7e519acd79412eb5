# SPDX-License-Identifier: GPL-2.0-or-later
# The Debian packages Lokatrix is built and tested with.
# po4a and gettext translate the manual pages while Lokatrix is built.
BUILD_PACKAGES=(cmake make g++ pkg-config libpng-dev zlib1g-dev libsdl2-dev unifont po4a gettext)
TEST_PACKAGES=(googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool x11-utils imagemagick
  util-linux mount dosfstools desktop-file-utils appstream openbox man-db)
# For the fuzz target, which CI runs.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# For building the Debian package (scripts/build-deb), and for checking it
# and its desktop files as CI does.
DEB_PACKAGES=(dpkg-dev file)
DEB_CHECK_PACKAGES=(lintian desktop-file-utils appstream man-db mmdebstrap)
# For the web page (./run.sh --web builds and serves it) and its tests:
# Emscripten; headless Chromium and WebKitGTK's MiniBrowser (on Xvfb), each
# driven by Selenium through its WebDriver; Pillow for screenshots.
WEB_SERVE_PACKAGES=(emscripten nodejs python3)
WEB_PACKAGES=("${WEB_SERVE_PACKAGES[@]}" chromium chromium-driver webkit2gtk-driver xvfb
  python3-selenium python3-pil)
# For the memory benchmark of lokatrix-script (GNU time's peak memory).
BENCH_PACKAGES=(time)
