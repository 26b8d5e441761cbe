# What the generators of the Unicode tables share (CaseFoldingTable.cmake,
# CanonicalDecompositionTable.cmake).

# Stops unless the code `code` (hexadecimal) of the data file `file` is
# greater than the one before, held in the variable `previous` (-1 at
# first): the lookups' binary searches need the codes in ascending order.
macro(unicode_code_in_order code previous file)
  math(EXPR unicode_value "0x${code}")
  if(NOT unicode_value GREATER ${previous})
    message(FATAL_ERROR "${file}: the code ${code} comes after a greater one or twice")
  endif()
  set(${previous} ${unicode_value})
endmacro()

# Stops unless the data file `file` gave at least 1000 entries (`count`):
# fewer means it is not the Unicode file it is named as.
function(unicode_enough_entries count file what)
  if(count LESS 1000)
    message(FATAL_ERROR "${file} holds ${count} ${what}: not the Unicode data file")
  endif()
endfunction()
