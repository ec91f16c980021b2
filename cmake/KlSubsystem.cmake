# One folder is one subsystem library: every .cpp in it is compiled into kl_<name>.
# A folder without sources yet is an interface library, so dependents link it already.
function(kl_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Tests of one folder: *_test.cpp are unit tests, *_screen_test.cpp run against the
# headless terminal, *_e2e_test.cpp drive the real programs in tmux.
function(kl_tests folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(REMOVE_ITEM support ${all})
  set(unit "")
  set(screen "")
  set(e2e "")
  foreach(f ${all})
    if(f MATCHES "_screen_test\\.cpp$")
      list(APPEND screen ${f})
    elseif(f MATCHES "_e2e_test\\.cpp$")
      list(APPEND e2e ${f})
    else()
      list(APPEND unit ${f})
    endif()
  endforeach()
  foreach(label unit screen e2e)
    if(${label})
      set(target test_${folder}_${label})
      add_executable(${target} ${${label}} ${support})
      set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
      target_link_libraries(${target} PRIVATE ${ARG_DEPS} kl_testing GTest::gtest GTest::gtest_main)
      # One variable per property: test discovery splits a list-valued ENVIRONMENT apart.
      gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        PROPERTIES LABELS ${label} ENVIRONMENT "KL_BUILD_DIR=${CMAKE_BINARY_DIR}"
                   ENVIRONMENT_MODIFICATION "KL_SOURCE_DIR=set:${PROJECT_SOURCE_DIR}")
    endif()
  endforeach()
endfunction()
