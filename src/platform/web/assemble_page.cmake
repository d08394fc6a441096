# Makes the page, one HTML file: page.html with the scorer's script (the
# module, its WebAssembly inside, and worker.js) held in it as text for the
# worker, and page.js in it to run. cmake -DSHELL=page.html -DSCORER=... -DPAGE=page.js
# -DOUTPUT=contest-scorer.html -P assemble_page.cmake
file(READ ${SHELL} html)
file(READ ${SCORER} scorer)
file(READ ${PAGE} page)
# Held inside a <script> element, the text must not end it.
string(FIND "${scorer}" "</script" inside)
if(NOT inside EQUAL -1)
  message(FATAL_ERROR "the scorer's script holds </script")
endif()
string(FIND "${page}" "</script" inside)
if(NOT inside EQUAL -1)
  message(FATAL_ERROR "page.js holds </script")
endif()
string(REPLACE "{{{ SCORER }}}" "${scorer}" html "${html}")
string(REPLACE "{{{ PAGE }}}" "${page}" html "${html}")
file(WRITE ${OUTPUT} "${html}")
