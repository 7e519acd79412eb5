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
# Debian's Python, which sees Debian's Selenium and Pillow.
set(python /usr/bin/python3)
set(page_tests ${CMAKE_CURRENT_SOURCE_DIR}/platform/web)

# The groups are the test classes of the case files, read from them here;
# a new or changed case file configures the build again.
file(GLOB page_case_files CONFIGURE_DEPENDS ${page_tests}/*_cases.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${page_case_files})
execute_process(COMMAND ${python} -B ${page_tests}/case_groups.py ${page_tests}
                OUTPUT_VARIABLE page_case_groups RESULT_VARIABLE groups_read
                ERROR_VARIABLE groups_error)
if(NOT groups_read EQUAL 0)
  message(FATAL_ERROR "Cannot read the groups of the page's cases: ${groups_error}")
endif()
string(STRIP "${page_case_groups}" page_case_groups)
string(REPLACE "\n" ";" page_case_groups "${page_case_groups}")

# What a first visit downloads, gzip -9, stays within 80 KiB, the spatial
# view with it (docs/benchmarks.md).
add_test(NAME page.size
         COMMAND ${python} ${PROJECT_SOURCE_DIR}/tests/bench/page_size.py ${PROJECT_BINARY_DIR}/web 81920)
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

