# Run by cpack once it made the ZIP (CPACK_POST_BUILD_SCRIPTS): the ZIP made
# again from the same files by tools/sorted_zip.py, in sorted order rather
# than the order the file system lists them in, each dated
# SOURCE_DATE_EPOCH and nothing else dated (libarchive keeps the files'
# access and change times too).
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.zip$")
    continue()
  endif()
  if(NOT CPACK_CONTEST_SCORER_PYTHON)
    message(WARNING "no python3: ${package} is as cpack made it, dated as its files are")
    continue()
  endif()
  execute_process(COMMAND "${CPACK_CONTEST_SCORER_PYTHON}"
                          "${CPACK_CONTEST_SCORER_SOURCE}/tools/sorted_zip.py" "${package}"
                          "${CPACK_TEMPORARY_DIRECTORY}"
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot make ${package} again in sorted order")
  endif()
endforeach()
