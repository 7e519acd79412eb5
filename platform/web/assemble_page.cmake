# SPDX-License-Identifier: GPL-2.0-or-later
# Writes the page OUTPUT from PAGE_DIR/index.html with its style and script
# put inline. With PROGRAM (the single-file build of the program) that script
# goes inline too, so the page is one file that needs nothing beside it.
#
#   cmake -DPAGE_DIR=DIR -DOUTPUT=FILE [-DPROGRAM=lokatrix.js] -P assemble_page.cmake

file(READ ${PAGE_DIR}/index.html page)
file(READ ${PAGE_DIR}/page.css style)
file(READ ${PAGE_DIR}/page.js script)

# Replaces the one line that refers to a file with the text given.
function(put_inline reference text)
  string(FIND "${page}" "${reference}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "index.html has no ${reference}")
  endif()
  string(REPLACE "${reference}" "${text}" replaced "${page}")
  set(page "${replaced}" PARENT_SCOPE)
endfunction()

function(check_script text name)
  string(FIND "${text}" "</script" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${name} holds </script and cannot be put inline")
  endif()
endfunction()

check_script("${script}" page.js)
put_inline("<link rel=\"stylesheet\" href=\"page.css\">" "<style>\n${style}</style>")
put_inline("<script src=\"page.js\" defer></script>" "<script>\n${script}</script>")
if(PROGRAM)
  file(READ ${PROGRAM} program)
  check_script("${program}" ${PROGRAM})
  put_inline("<script src=\"lokatrix.js\" defer></script>" "<script>\n${program}</script>")
endif()
file(WRITE ${OUTPUT} "${page}")
