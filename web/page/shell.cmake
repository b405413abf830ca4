# Writes the page's shell for emscripten: page.html with the contents of
# page.css and page.js put where it says @PAGE_CSS@ and @PAGE_JS@.
# Usage: cmake -DOUTPUT=FILE -DPARTS=DIRECTORY -P shell.cmake
file(READ ${PARTS}/page.html html)
file(READ ${PARTS}/page.css css)
file(READ ${PARTS}/page.js js)
string(REPLACE "@PAGE_CSS@" "${css}" html "${html}")
string(REPLACE "@PAGE_JS@" "${js}" html "${html}")
file(WRITE ${OUTPUT} "${html}")
