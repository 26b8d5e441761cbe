# Writes the simple case folding of Unicode as a C++ table,
# platform/CaseFoldingTable.inc, from Unicode's CaseFolding.txt (Debian's
# unicode-data package: /usr/share/unicode/CaseFolding.txt). The table is
# kept in the sources with the Unicode release it came from, so that a build
# needs no Unicode file (a Mac has none); the test
# platform_unicode_tables_match_the_data writes it again from the build
# machine's file, where there is one, and compares. Run as a script, to take
# a new Unicode release:
#   cmake -DCASE_FOLDING=<CaseFolding.txt> -DOUTPUT=platform/CaseFoldingTable.inc -P cmake/CaseFoldingTable.cmake
# Each line "<code>; <status>; <mapping>; # <name>" of status C (common) or
# S (simple) gives one pair {code, folded code}; the full foldings (F, one
# letter to several) and the Turkic ones (T) are left out. The file lists the
# codes in ascending order, which the lookup's binary search relies on: the
# script stops on a line out of order.
include(${CMAKE_CURRENT_LIST_DIR}/UnicodeTableRules.cmake)
if(NOT EXISTS "${CASE_FOLDING}")
  message(FATAL_ERROR "The Unicode case folding data ${CASE_FOLDING} is missing (Debian's package unicode-data)")
endif()
file(STRINGS "${CASE_FOLDING}" lines REGEX "^[0-9A-F]+; [CS]; [0-9A-F]+;")
# The first line names the release: "# CaseFolding-15.0.0.txt".
file(STRINGS "${CASE_FOLDING}" release LIMIT_COUNT 1)
string(REGEX REPLACE "^# *" "" release "${release}")
set(table "")
set(count 0)
set(previous -1)
foreach(line IN LISTS lines)
  string(REGEX MATCH "^([0-9A-F]+); [CS]; ([0-9A-F]+);" pair "${line}")
  set(code "${CMAKE_MATCH_1}")
  set(folded "${CMAKE_MATCH_2}")
  unicode_code_in_order(${code} previous "${CASE_FOLDING}")
  string(APPEND table "    {0x${code}, 0x${folded}},\n")
  math(EXPR count "${count} + 1")
endforeach()
unicode_enough_entries(${count} "${CASE_FOLDING}" "simple case foldings")
set(text "// Generated from Unicode's ${release} by cmake/CaseFoldingTable.cmake: do not edit.\n")
string(APPEND text "constexpr CaseFoldingPair kCaseFoldings[] = {\n${table}};\n")
file(WRITE "${OUTPUT}" "${text}")
