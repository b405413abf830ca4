# GoogleTest for a cross build, compiled from the sources that Debian's
# googletest package installs: no GoogleTest built for the target exists. The
# package's own file list says where the sources are; DLT645_GOOGLETEST_SOURCE_DIR
# (the directory holding src/gtest-all.cc and its CMakeLists.txt) overrides it.
# Defines GTest::gtest and GTest::gtest_main.

set(dlt645_googletest_hints)
find_program(DLT645_DPKG_QUERY dpkg-query)
if(DLT645_DPKG_QUERY)
    execute_process(COMMAND ${DLT645_DPKG_QUERY} -L googletest
        OUTPUT_VARIABLE dlt645_googletest_files
        RESULT_VARIABLE dlt645_googletest_status
        ERROR_QUIET)
    if(dlt645_googletest_status EQUAL 0)
        string(REGEX MATCHALL "[^\n]*/src/gtest-all\\.cc" dlt645_googletest_sources
            "${dlt645_googletest_files}")
        foreach(source IN LISTS dlt645_googletest_sources)
            get_filename_component(source_dir ${source} DIRECTORY)
            get_filename_component(gtest_dir ${source_dir} DIRECTORY)
            list(APPEND dlt645_googletest_hints ${gtest_dir})
        endforeach()
    endif()
endif()

find_path(DLT645_GOOGLETEST_SOURCE_DIR
    NAMES src/gtest-all.cc
    HINTS ${dlt645_googletest_hints}
    NO_DEFAULT_PATH
    NO_CMAKE_FIND_ROOT_PATH)
if(NOT DLT645_GOOGLETEST_SOURCE_DIR)
    message(FATAL_ERROR "GoogleTest sources not found: install Debian's googletest package "
        "or set DLT645_GOOGLETEST_SOURCE_DIR")
endif()
message(STATUS "GoogleTest sources: ${DLT645_GOOGLETEST_SOURCE_DIR}")

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${DLT645_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(gtest_target gtest gtest_main)
    if(NOT TARGET GTest::${gtest_target})
        add_library(GTest::${gtest_target} ALIAS ${gtest_target})
    endif()
endforeach()
