# Writes the simple case folding of Unicode as a C++ table, from the
# CaseFolding.txt of the build machine (Debian's unicode-data package:
# /usr/share/unicode/CaseFolding.txt), so that the library folds names as the
# Unicode release of that package says without a copy of the data in the
# sources. Run as a script:
#   cmake -DCASE_FOLDING=<CaseFolding.txt> -DOUTPUT=<table.inc> -P CaseFoldingTable.cmake
# Each line "<code>; <status>; <mapping>; # <name>" of status C (common) or
# S (simple) gives one pair {code, folded code}; the full foldings (F, one
# letter to several) and the Turkic ones (T) are left out. The file lists the
# codes in ascending order, which the lookup's binary search relies on: the
# script stops on a line out of order.
if(NOT EXISTS "${CASE_FOLDING}")
  message(FATAL_ERROR "The Unicode case folding data ${CASE_FOLDING} is missing: install the package unicode-data "
                      "(scripts/setup.sh), or name the file with -DQENT_CASE_FOLDING_FILE=<CaseFolding.txt>")
endif()
file(STRINGS "${CASE_FOLDING}" lines REGEX "^[0-9A-F]+; [CS]; [0-9A-F]+;")
file(STRINGS "${CASE_FOLDING}" release LIMIT_COUNT 1)
set(table "")
set(count 0)
set(previous -1)
foreach(line IN LISTS lines)
  string(REGEX MATCH "^([0-9A-F]+); [CS]; ([0-9A-F]+);" pair "${line}")
  set(code "${CMAKE_MATCH_1}")
  set(folded "${CMAKE_MATCH_2}")
  math(EXPR value "0x${code}")
  if(NOT value GREATER previous)
    message(FATAL_ERROR "${CASE_FOLDING}: the code ${code} comes after a greater one or twice")
  endif()
  set(previous ${value})
  string(APPEND table "    {0x${code}, 0x${folded}},\n")
  math(EXPR count "${count} + 1")
endforeach()
if(count LESS 1000)
  message(FATAL_ERROR "${CASE_FOLDING} holds ${count} simple case foldings: not a Unicode CaseFolding.txt")
endif()
set(text "// Generated at build time from ${CASE_FOLDING} (${release}) by\n// cmake/CaseFoldingTable.cmake: do not edit.\n")
string(APPEND text "constexpr CaseFoldingPair kCaseFoldings[] = {\n${table}};\n")
# Written only when it changes, so that a second configure recompiles nothing.
set(current "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" current)
endif()
if(NOT current STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
