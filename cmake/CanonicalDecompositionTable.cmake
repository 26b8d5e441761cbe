# Writes what canonical equivalence needs of Unicode as C++ tables,
# platform/CanonicalDecompositionTable.inc, from Unicode's UnicodeData.txt
# (Debian's unicode-data package: /usr/share/unicode/UnicodeData.txt) and the
# release its ReadMe.txt beside it names. Kept in the sources as the case
# folding table is (cmake/CaseFoldingTable.cmake), checked by the same test.
# Run as a script, to take a new Unicode release:
#   cmake -DUNICODE_DATA=<UnicodeData.txt> -DOUTPUT=platform/CanonicalDecompositionTable.inc
#         -P cmake/CanonicalDecompositionTable.cmake
# Field 5 of a line gives a character's decomposition: a canonical one is one
# or two codes without a "<tag>" (a tag marks a compatibility one, which is no
# equivalence: "ﬁ" is not "fi"). Field 3 gives its canonical combining class:
# the runs of codes of one class other than 0 become ranges. The Hangul
# syllables decompose by arithmetic and are not listed. The file lists the
# codes in ascending order, which the lookups' binary searches rely on.
include(${CMAKE_CURRENT_LIST_DIR}/UnicodeTableRules.cmake)
if(NOT EXISTS "${UNICODE_DATA}")
  message(FATAL_ERROR "The Unicode character data ${UNICODE_DATA} is missing (Debian's package unicode-data)")
endif()
get_filename_component(folder "${UNICODE_DATA}" DIRECTORY)
file(STRINGS "${folder}/ReadMe.txt" release_line REGEX "Version [0-9.]+ of the Unicode Standard" LIMIT_COUNT 1)
if(NOT release_line MATCHES "Version ([0-9.]+) of the Unicode Standard")
  message(FATAL_ERROR "${folder}/ReadMe.txt names no Unicode release")
endif()
set(release ${CMAKE_MATCH_1})

file(STRINGS "${UNICODE_DATA}" decomposed REGEX "^[0-9A-F]+;[^;]*;[^;]*;[0-9]+;[^;]*;[0-9A-F]")
set(decompositions "")
set(count 0)
set(previous -1)
foreach(line IN LISTS decomposed)
  if(NOT line MATCHES "^([0-9A-F]+);[^;]*;[^;]*;[0-9]+;[^;]*;([0-9A-F]+)( ([0-9A-F]+))?;")
    message(FATAL_ERROR "${UNICODE_DATA}: a canonical decomposition of more than two codes: ${line}")
  endif()
  set(code ${CMAKE_MATCH_1})
  set(first ${CMAKE_MATCH_2})
  set(second 0)
  if(CMAKE_MATCH_4)
    set(second ${CMAKE_MATCH_4})
  endif()
  unicode_code_in_order(${code} previous "${UNICODE_DATA}")
  string(APPEND decompositions "    {0x${code}, 0x${first}, 0x${second}},\n")
  math(EXPR count "${count} + 1")
endforeach()
unicode_enough_entries(${count} "${UNICODE_DATA}" "canonical decompositions")

# The combining classes, in runs: {first, last, class}.
file(STRINGS "${UNICODE_DATA}" combining REGEX "^[0-9A-F]+;[^;]*;[^;]*;[1-9][0-9]*;")
set(classes "")
set(run_first -1)
set(run_last -1)
set(run_class -1)
set(run_text "")
foreach(line IN LISTS combining)
  string(REGEX MATCH "^([0-9A-F]+);[^;]*;[^;]*;([0-9]+);" fields "${line}")
  set(code ${CMAKE_MATCH_1})
  set(class ${CMAKE_MATCH_2})
  math(EXPR value "0x${code}")
  math(EXPR next "${run_last} + 1")
  if(value EQUAL next AND class EQUAL run_class)
    set(run_last ${value})
    set(run_last_code ${code})
    continue()
  endif()
  if(run_first GREATER -1)
    string(APPEND classes "    {0x${run_first_code}, 0x${run_last_code}, ${run_class}},\n")
  endif()
  set(run_first ${value})
  set(run_first_code ${code})
  set(run_last ${value})
  set(run_last_code ${code})
  set(run_class ${class})
endforeach()
string(APPEND classes "    {0x${run_first_code}, 0x${run_last_code}, ${run_class}},\n")

set(text "// Generated from Unicode ${release}'s UnicodeData.txt by cmake/CanonicalDecompositionTable.cmake: do not edit.\n")
string(APPEND text "constexpr CanonicalDecomposition kCanonicalDecompositions[] = {\n${decompositions}};\n")
string(APPEND text "constexpr CombiningClassRun kCombiningClasses[] = {\n${classes}};\n")
file(WRITE "${OUTPUT}" "${text}")
