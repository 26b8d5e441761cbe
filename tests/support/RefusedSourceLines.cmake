# The scan the source checks run with `cmake -P` share (the platform layer's
# own headers, the environment's one door).
#   qent_refused_source_lines(RESULT COUNT ROOT "DIRS" PATTERN SKIP)
# reads every source (.h, .cpp, .c, .inc) below the folders DIRS of ROOT but
# those whose path from ROOT matches the regular expression SKIP, and gives in
# RESULT each of their lines that matches PATTERN and is no comment line, as
# "\n  FILE: LINE", and in COUNT how many sources it read.
function(qent_refused_source_lines result count root dirs pattern skip)
  set(read 0)
  set(refused "")
  foreach(dir IN LISTS dirs)
    file(GLOB_RECURSE sources LIST_DIRECTORIES false "${root}/${dir}/*.h" "${root}/${dir}/*.cpp" "${root}/${dir}/*.c"
         "${root}/${dir}/*.inc")
    foreach(source IN LISTS sources)
      file(RELATIVE_PATH relative "${root}" "${source}")
      if(relative MATCHES "${skip}")
        continue()
      endif()
      math(EXPR read "${read} + 1")
      file(STRINGS "${source}" lines REGEX "${pattern}")
      foreach(line IN LISTS lines)
        # A comment that names what is refused is no use of it.
        if(line MATCHES "^[ \t]*//")
          continue()
        endif()
        string(STRIP "${line}" line)
        string(APPEND refused "\n  ${relative}: ${line}")
      endforeach()
    endforeach()
  endforeach()
  set(${result} "${refused}" PARENT_SCOPE)
  set(${count} ${read} PARENT_SCOPE)
endfunction()
