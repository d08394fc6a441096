# Read by cpack before it packs (CPACK_PROJECT_CONFIG_FILE): every date in
# the packages is SOURCE_DATE_EPOCH, the commit's own unless the caller set
# one, so that two builds of a commit give the same bytes.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_CONTEST_SCORER_EPOCH}")
endif()
