# The system forms KL.MEN and KL.REL (system/) and the sample application (sample/),
# compiled by the designer into each system directory.
file(GLOB KL_DESIGN_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/system/* ${CMAKE_CURRENT_SOURCE_DIR}/sample/*)
foreach(dir ${KL_SYSTEM_DIRS})
  get_filename_component(name ${dir} NAME)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/designed-${name}.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND kldesign build ${CMAKE_CURRENT_SOURCE_DIR}/system ${CMAKE_CURRENT_SOURCE_DIR}/sample ${dir}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS kldesign ${KL_DESIGN_SOURCES}
    COMMENT "Building the system forms and the sample application into ${dir}")
  list(APPEND KL_SHIPPED_FILES ${stamp})
endforeach()
