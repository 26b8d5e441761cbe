# The macOS composition of the library: subsystems 1 to 37, the ten exports of
# every build and the nine of the macOS build alone (the MDB handler's entry
# points and its feedback pair), listed in interface/api/exports-macos.txt.
# On Apple platforms it is libqent-if.dylib itself; on Linux it is built and
# tested beside the deliverable as libqent-if-macos.so.
#
# The planning periods and the output CSV subscriber are reached by none of
# the nineteen exports, and the linker keeps only what it must: so every
# component's objects go into the link as objects (not picked from archives
# by need) and nothing unreached is dropped (no --gc-sections / -dead_strip),
# which keeps every subsystem whole. The objects are the components' own:
# nothing is compiled a second time.
function(qent_macos_composition target)
  get_property(components GLOBAL PROPERTY QENT_COMPONENTS)
  get_property(replaceables GLOBAL PROPERTY QENT_REPLACEABLES)
  foreach(component IN LISTS components)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${component}>)
  endforeach()
  target_link_libraries(${target} PRIVATE ${components} ${replaceables})
  set_target_properties(${target} PROPERTIES QENT_KEEP_UNREACHED_CODE ON)

  file(STRINGS ${PROJECT_SOURCE_DIR}/interface/api/exports-macos.txt exports)
  if(APPLE)
    # ld64's list names the symbols as Mach-O spells C names: with a leading "_".
    list(TRANSFORM exports PREPEND "_")
    list(JOIN exports "\n" text)
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}-exports.txt)
    file(WRITE ${list_file} "${text}\n")
    target_link_options(${target} PRIVATE -Wl,-exported_symbols_list,${list_file})
    # The install name @rpath/libqent-if.dylib in the build tree too: a host finds
    # the library on its own run paths wherever it lies.
    set_target_properties(${target} PROPERTIES MACOSX_RPATH ON INSTALL_NAME_DIR "@rpath"
                                               BUILD_WITH_INSTALL_NAME_DIR ON LINK_DEPENDS ${list_file})
  else()
    list(JOIN exports ";\n    " text)
    set(map_file ${CMAKE_CURRENT_BINARY_DIR}/${target}-exports.map)
    file(WRITE ${map_file} "{\n  global:\n    ${text};\n  local:\n    *;\n};\n")
    target_link_options(${target} PRIVATE -Wl,--version-script=${map_file} -Wl,--no-undefined)
    set_target_properties(${target} PROPERTIES LINK_DEPENDS ${map_file})
  endif()
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/interface/api/exports-macos.txt)
endfunction()
