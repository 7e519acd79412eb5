# SPDX-License-Identifier: GPL-2.0-or-later
# The page's tests in real browsers: one CTest test for each engine and each
# group of cases (a test class of web_page_test.py), named
# page.ENGINE.GROUP and labelled web. They compare the page's pictures with
# those of the native lokatrix-script, which the default build makes.
set(LOKATRIX_PAGE_TEST_PLAYER "" CACHE FILEPATH
    "The native lokatrix-script the page's tests compare the page with")
if(NOT LOKATRIX_PAGE_TEST_PLAYER)
  message(FATAL_ERROR "LOKATRIX_PAGE_TEST_PLAYER must name a native lokatrix-script")
endif()

set(page_engines
  chromium
)
# A new group of cases is one more line here.
set(page_case_groups
  PixelsAtRatio1
  PixelsAtRatio1_5
  PixelsAtRatio2
  PixelsAtOddWindowSize
  SharpBilinearAtRatio1
  SharpBilinearBelowOnePixel
  KeyCases
  RatioChange
  OfflineFile
  TouchPhonePortrait
  TouchPhoneLandscape
  TouchTabletPortrait
  TouchTabletLandscape
)

# Debian's Python, which sees Debian's Selenium and Pillow.
set(python /usr/bin/python3)
set(page_cases ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/web_page_test.py)

# A group of cases that is not in the list above would never run.
add_test(NAME page.case_groups_registered
         COMMAND ${python} ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/case_groups_registered.py
                 ${page_cases} ${page_case_groups})
set_tests_properties(page.case_groups_registered PROPERTIES LABELS web)
foreach(engine IN LISTS page_engines)
  foreach(group IN LISTS page_case_groups)
    set(name page.${engine}.${group})
    add_test(NAME ${name}
             COMMAND ${python} ${page_cases} ${PROJECT_BINARY_DIR}/web ${LOKATRIX_PAGE_TEST_PLAYER}
                     ${CMAKE_CURRENT_BINARY_DIR}/page-tests/${engine}-${group} ${group})
    # The text view's cases leave a screenshot of the page, which
    # docs/screenshots/web-page.png is a copy of; the touch cases one of a
    # phone and of a tablet beside it (web-page-phone-portrait.png, ...).
    set_tests_properties(${name} PROPERTIES LABELS web TIMEOUT 600
                         ENVIRONMENT "LOKATRIX_WEB_SCREENSHOT=${PROJECT_BINARY_DIR}/web-page.png")
  endforeach()
endforeach()

# The steps and the printout (print_cases.py), in Chromium, whose DevTools
# print the page as Ctrl+P does.
foreach(group Steps Printing)
  set(name page.chromium.${group})
  add_test(NAME ${name}
           COMMAND ${python} ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/print_cases.py
                   ${PROJECT_BINARY_DIR}/web ${LOKATRIX_PAGE_TEST_PLAYER}
                   ${CMAKE_CURRENT_BINARY_DIR}/page-tests/chromium-${group} ${group})
  set_tests_properties(${name} PROPERTIES LABELS web TIMEOUT 600)
endforeach()
