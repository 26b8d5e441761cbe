# The dependencies of a cross build (Windows, macOS) from the folder its
# set-up fills (scripts/cross-deps.sh): the header-only libraries through
# DEPS/include, whose entries name each library's folder alone (never
# /usr/include itself, whose C headers are glibc's), fmt header-only, and
# SQLite compiled from its amalgamation with the build's own compiler (it
# locks files with the platform's own calls).
function(qent_cross_dependencies deps)
  set(headers ${deps}/include)
  add_library(fmt::fmt INTERFACE IMPORTED)
  set_target_properties(fmt::fmt PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${headers}
                                            INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${headers})
  set(RAPIDJSON_INCLUDE_DIRS ${headers} PARENT_SCOPE)
  set(RAPIDXML_NS_INCLUDE_DIR ${headers} CACHE PATH "rapidxml_ns headers")

  add_library(qent_sqlite3 STATIC ${deps}/sqlite/sqlite3.c)
  target_include_directories(qent_sqlite3 SYSTEM PUBLIC ${deps}/sqlite)
  target_compile_definitions(qent_sqlite3 PRIVATE SQLITE_THREADSAFE=1 SQLITE_OMIT_LOAD_EXTENSION)
  target_compile_options(qent_sqlite3 PRIVATE -w)
  add_library(SQLite::SQLite3 ALIAS qent_sqlite3)
endfunction()

# GoogleTest built from Debian's sources (the googletest package) with the
# cross compilers, for a cross build's test programs.
macro(qent_cross_gtest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  # It names its targets GTest::gtest and GTest::gtest_main itself.
  add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endmacro()
