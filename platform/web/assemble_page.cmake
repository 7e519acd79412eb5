# SPDX-License-Identifier: GPL-2.0-or-later
# Writes the page's files into WEB_DIR beside the program (lokatrix.js and
# lokatrix.wasm) and the icons already there: index.html with its style and
# scripts beside it, the service worker that keeps this build for offline
# use, lokatrix-offline.html, one file with everything inline (PROGRAM is the
# single-file build of the program), and ZIP, an archive of what a web server
# needs.
#
# The build is named by VERSION and a hash of every file it is made from, so
# that any change gives a new name: the page shows it, and the worker keeps
# the build's files in a cache of that name (and of the worker's scope).
#
# ADDRESS, which may be empty, is the web address the school serves the page
# at: the single file opened from a disk gives it as the calculation's link.
#
#   cmake -DPAGE_DIR=DIR -DWEB_DIR=DIR -DPROGRAM=FILE -DVERSION=V -DZIP=FILE [-DADDRESS=URL]
#         -P assemble_page.cmake

# The files of the program and the icons, which the build has put in WEB_DIR.
set(built_files lokatrix.js lokatrix.wasm manifest.webmanifest icon-192.png icon-512.png
    icon-maskable-512.png apple-touch-icon.png favicon.ico)
set(worker service_worker.js)

file(READ ${PAGE_DIR}/index.html page)
string(REGEX MATCHALL "<script src=\"[a-z_]+\\.js\" defer></script>" script_tags "${page}")
set(page_scripts "")
foreach(tag IN LISTS script_tags)
  string(REGEX REPLACE "<script src=\"([a-z_]+\\.js)\" defer></script>" "\\1" name "${tag}")
  if(NOT name STREQUAL "lokatrix.js")
    list(APPEND page_scripts ${name})
  endif()
endforeach()
set(page_files page.css ${page_scripts})

# The build's name.
set(digests "")
foreach(name index.html ${page_files} ${worker})
  file(SHA256 ${PAGE_DIR}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
endforeach()
foreach(name ${built_files})
  file(SHA256 ${WEB_DIR}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
endforeach()
file(SHA256 ${PROGRAM} digest)
string(APPEND digests "lokatrix-offline.js ${digest}\nADDRESS ${ADDRESS}\n")
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 10 digest)
set(build "${VERSION}-${digest}")
string(REPLACE "@LOKATRIX_BUILD@" "${build}" page "${page}")
string(REPLACE "@LOKATRIX_ADDRESS@" "${ADDRESS}" page "${page}")

# A style or script as the page serves it: without the lines that are only
# comments (the first, the licence, stays), which are a fifth of the page's
# size even compressed, nor the blanks that indent a line (no string of
# theirs goes on over a line's end).
function(read_served name out)
  file(READ ${PAGE_DIR}/${name} text)
  if(name MATCHES "\\.css$")
    string(REGEX REPLACE "\n[ \t]*/\\*([^*]|\\*+[^*/])*\\*+/[ \t]*" "" text "${text}")
  else()
    string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" text "${text}")
  endif()
  string(REGEX REPLACE "\n[ \t]+" "\n" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The served page: its style and scripts are files of their own, which its
# Content Security Policy allows, and no inline script.
foreach(name ${page_files})
  read_served(${name} text)
  file(WRITE ${WEB_DIR}/${name} "${text}")
endforeach()
file(WRITE ${WEB_DIR}/index.html "${page}")
# The worker holds the build's name and the hash of every file it keeps, as
# served, so that any changed file changes the worker, and the worker can
# tell a whole file of this build from anything else. The first 96 bits of
# each SHA-256 tell a cut or another file as surely as the whole (anyone who
# could forge a file could change the worker as well), in less of the first
# visit's download.
set(cached index.html ${page_files} ${built_files})
set(hashes "")
foreach(name ${cached})
  file(SHA256 ${WEB_DIR}/${name} digest)
  string(SUBSTRING ${digest} 0 24 digest)
  list(APPEND hashes "'${name}': '${digest}'")
endforeach()
list(JOIN hashes ",\n  " hashes)
read_served(${worker} worker_script)
string(REPLACE "@LOKATRIX_BUILD@" "${build}" worker_script "${worker_script}")
string(REPLACE "@LOKATRIX_FILES@" "\n  ${hashes},\n" worker_script "${worker_script}")
file(WRITE ${WEB_DIR}/${worker} "${worker_script}")

# Base64 of the SHA-256 digest of text, as a Content Security Policy names an
# inline script or style.
function(csp_hash text out)
  string(SHA256 hex "${text}")
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  set(bytes "")
  foreach(at RANGE 0 62 2)
    string(SUBSTRING ${hex} ${at} 2 pair)
    math(EXPR byte "0x${pair}")
    list(APPEND bytes ${byte})
  endforeach()
  list(APPEND bytes 0)  # 32 bytes make ten groups of three and one of two
  set(encoded "")
  foreach(group RANGE 0 10)
    math(EXPR first "${group} * 3")
    math(EXPR second "${first} + 1")
    math(EXPR third "${first} + 2")
    list(GET bytes ${first} b0)
    list(GET bytes ${second} b1)
    list(GET bytes ${third} b2)
    math(EXPR value "(${b0} << 16) | (${b1} << 8) | ${b2}")
    foreach(shift 18 12 6 0)
      math(EXPR index "(${value} >> ${shift}) & 63")
      string(SUBSTRING ${alphabet} ${index} 1 character)
      string(APPEND encoded ${character})
    endforeach()
  endforeach()
  string(SUBSTRING ${encoded} 0 43 encoded)
  set(${out} "'sha256-${encoded}='" PARENT_SCOPE)
endfunction()

# Replaces the one text that refers to a file with the text given.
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

# The single file: no manifest, icons or worker, which a page opened from a
# disk cannot use, and everything else inline, each part named by its hash in
# its Content Security Policy. The program's script fetches its WebAssembly
# from the data: address it carries it in.
foreach(line "<link rel=\"manifest\" href=\"manifest.webmanifest\">\n"
             "<link rel=\"apple-touch-icon\" href=\"apple-touch-icon.png\">\n"
             "<script src=\"offline_cache.js\" defer></script>\n")
  put_inline("${line}" "")
endforeach()
list(REMOVE_ITEM page_scripts offline_cache.js)
put_inline("<link rel=\"icon\" href=\"favicon.ico\" sizes=\"16x16 32x32 48x48\">"
           "<link rel=\"icon\" href=\"data:,\">")
read_served(page.css style)
set(style "\n${style}")
put_inline("<link rel=\"stylesheet\" href=\"page.css\">" "<style>${style}</style>")
csp_hash("${style}" style_hash)
set(script_hashes "")
foreach(name lokatrix.js ${page_scripts})
  if(name STREQUAL "lokatrix.js")
    file(READ ${PROGRAM} script)
  else()
    read_served(${name} script)
  endif()
  check_script("${script}" ${name})
  set(script "\n${script}")
  put_inline("<script src=\"${name}\" defer></script>" "<script>${script}</script>")
  csp_hash("${script}" hash)
  string(APPEND script_hashes " ${hash}")
endforeach()
# The program fetches its WebAssembly from the data: address it carries.
string(REGEX MATCH "<meta http-equiv=\"Content-Security-Policy\" content=\"[^\"]*\">" policy "${page}")
put_inline("${policy}" "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; \
script-src${script_hashes} 'wasm-unsafe-eval'; style-src ${style_hash}; img-src data:; \
connect-src data:; base-uri 'none'; form-action 'none'\">")
file(WRITE ${WEB_DIR}/lokatrix-offline.html "${page}")

# What a web server needs, the single file for download included.
set(deployed ${cached} ${worker} lokatrix-offline.html)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip --mtime=2000-01-01 -- ${deployed}
                WORKING_DIRECTORY ${WEB_DIR} RESULT_VARIABLE zipped)
if(NOT zipped EQUAL 0)
  message(FATAL_ERROR "cannot write ${ZIP}")
endif()
