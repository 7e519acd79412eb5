# SPDX-License-Identifier: GPL-2.0-or-later
# The page's tests in real browsers: one CTest test for each engine and each
# group of cases (a test class of a *_cases.py file, run by
# run_page_tests.py with a driver of drivers/), named page.ENGINE.GROUP and
# labelled web. They compare the page's pictures with those of the native
# lokatrix-script, which the default build makes. A group an engine cannot
# run is skipped there, with the reason in the test's output.
set(LOKATRIX_PAGE_TEST_PLAYER "" CACHE FILEPATH
    "The native lokatrix-script the page's tests compare the page with")
if(NOT LOKATRIX_PAGE_TEST_PLAYER)
  message(FATAL_ERROR "LOKATRIX_PAGE_TEST_PLAYER must name a native lokatrix-script")
endif()

set(page_engines
  chromium
  webkitgtk
  firefox
)
# A new group of cases is one more line here.
set(page_case_groups
  Typing
  TypingAtRatio1_5
  TypingAtRatio2
  TypingAtOddSize
  SharpBilinearAtRatio1
  SharpBilinearBelowOnePixel
  SharpBilinearAtOddSize
  SharpBilinearAtRatio2
  Editing
  Ending
  Shortcuts
  Layout
  RatioChange
  SingleFile
  Failure
  MissingFeatures
  TouchPhonePortrait
  TouchPhoneLandscape
  TouchTabletPortrait
  TouchTabletLandscape
  PhoneSizes
  Students
  LeavingByBack
  ScreenReaders
  Iphone
  SmallWindows
  SharedLink
  Archive
  Policy
  Version
  Installable
  Offline
  OfflineHosts
  Embedded
  Steps
  Printing
  SpatialView
  SpatialViewByPointer
  SpatialViewOnAPhone
)

# Debian's Python, which sees Debian's Selenium and Pillow.
set(python /usr/bin/python3)
set(page_tests ${CMAKE_CURRENT_SOURCE_DIR}/platform/web)

# A group of cases that is not in the list above would never run.
add_test(NAME page.case_groups_registered
         COMMAND ${python} ${page_tests}/case_groups_registered.py ${page_tests} ${page_case_groups})
set_tests_properties(page.case_groups_registered PROPERTIES LABELS web)
# What a first visit downloads, gzip -9, stays within 83 KiB, the spatial
# view with it (docs/benchmarks.md).
add_test(NAME page.size
         COMMAND ${python} ${PROJECT_SOURCE_DIR}/tests/bench/page_size.py ${PROJECT_BINARY_DIR}/web 84992)
set_tests_properties(page.size PROPERTIES LABELS web)
# Firefox is driven by puppeteer-core, which package-lock.json pins: npm ci
# installs it into node_modules/ first (and downloads no browser).
add_test(NAME page.node_tools COMMAND ${PROJECT_SOURCE_DIR}/scripts/install-node-tools)
set_tests_properties(page.node_tools PROPERTIES LABELS web FIXTURES_SETUP page_node_tools)
foreach(engine IN LISTS page_engines)
  foreach(group IN LISTS page_case_groups)
    set(name page.${engine}.${group})
    add_test(NAME ${name}
             COMMAND ${python} ${page_tests}/run_page_tests.py
                     --engine ${engine} ${PROJECT_BINARY_DIR}/web ${LOKATRIX_PAGE_TEST_PLAYER}
                     ${CMAKE_CURRENT_BINARY_DIR}/page-tests/${engine}-${group} ${group})
    # Screenshots go to page-tests/ENGINE-GROUP/screenshots/: the text
    # view's (Layout) is docs/screenshots/web-page.png, WebKitGTK's worked
    # example at ratio 2 (TypingAtRatio2) docs/screenshots/web-page-webkitgtk.png,
    # the touch groups' phone and tablet web-page-phone-portrait.png and
    # web-page-tablet-landscape.png, and the spatial view's groups
    # web-page-spatial-view.png and web-page-phone-spatial-view.png.
    # A browser keeps several processes busy: three processors each, so that
    # a parallel run never starves a browser of the time its waits assume.
    set_tests_properties(${name} PROPERTIES LABELS web TIMEOUT 600 PROCESSORS 3)
    if(engine STREQUAL "firefox")
      set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED page_node_tools)
    endif()
  endforeach()
endforeach()

