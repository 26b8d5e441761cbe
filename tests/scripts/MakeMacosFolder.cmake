# The macOS targets hand the build the dependency folder as an absolute path,
# whether MACOS_DIR is relative (the default, below the project) or absolute:
# what `make -n` would run names <MACOS_DIR>/deps, made absolute, and
# nothing joined to the project's folder twice.
#   -DSOURCE_DIR=<project> -DBINARY_DIR=<an absolute folder to name>
foreach(target macos macos-tests)
  foreach(folder build-macos ${BINARY_DIR}/build-macos)
    execute_process(COMMAND make -C ${SOURCE_DIR} --no-print-directory -n ${target} VENV=${BINARY_DIR}/venv
                            MACOS_DIR=${folder}
                    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    get_filename_component(expected ${folder}/deps ABSOLUTE BASE_DIR ${SOURCE_DIR})
    string(REGEX MATCHALL "-DQENT_MACOS_DEPS=[^ ]*" named "${output}")
    list(REMOVE_DUPLICATES named)
    if(NOT status EQUAL 0 OR NOT named STREQUAL "-DQENT_MACOS_DEPS=${expected}")
      message(FATAL_ERROR "make -n ${target} MACOS_DIR=${folder} answered ${status}, naming [${named}], "
                          "not ${expected}:\n${output}")
    endif()
  endforeach()
endforeach()
