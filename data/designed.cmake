# The system forms KL.MEN and KL.REL (system/) and the sample application (sample/),
# compiled by the designer into the system directory.
file(GLOB KL_DESIGN_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/system/* ${CMAKE_CURRENT_SOURCE_DIR}/sample/*)
set(KL_DESIGN_STAMP ${CMAKE_CURRENT_BINARY_DIR}/designed.stamp)
add_custom_command(
  OUTPUT ${KL_DESIGN_STAMP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KL_DEMO_DIR}
  COMMAND kldesign build ${CMAKE_CURRENT_SOURCE_DIR}/system ${CMAKE_CURRENT_SOURCE_DIR}/sample ${KL_DEMO_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${KL_DESIGN_STAMP}
  DEPENDS kldesign ${KL_DESIGN_SOURCES}
  COMMENT "Building the system forms and the sample application into ${KL_DEMO_DIR}")
list(APPEND KL_SHIPPED_FILES ${KL_DESIGN_STAMP})
