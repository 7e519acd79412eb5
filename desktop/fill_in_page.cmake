# SPDX-License-Identifier: GPL-2.0-or-later
# cmake -DINPUT=PAGE.in -DOUTPUT=PAGE -DLOKATRIX_RELEASE_DATE=... -DPROJECT_VERSION=... -P
# fill_in_page.cmake: a translated manual page, which po4a makes while
# Lokatrix is built, gets the date and version filled in as the English
# pages do when CMake configures them. The first line says the page is
# UTF-8, for man-db, which would otherwise take a Hungarian page for
# ISO-8859-2. groff hyphenates by English patterns only, which split
# Hungarian words wrongly ("mag-asságának"), so a translated page is set
# without hyphenation from its title line on.
file(READ ${INPUT} page)
string(CONFIGURE "${page}" page @ONLY)
string(REGEX REPLACE "(\n\\.TH [^\n]*\n)" "\\1.nh\n" page "${page}")
file(WRITE ${OUTPUT} "'\\\" -*- coding: UTF-8 -*-\n${page}")
