# dlt645_add_program(NAME SOURCES file... [LIBRARIES target...] [INCLUDES dir...])
#
# Adds one of the build's own programs (a test, a corpus replay program, a
# benchmark) with the warnings of dlt645_warnings, errors under DLT645_WERROR,
# the same in every build type. tests/CMakeLists.txt wraps it as
# dlt645_add_gtest for the GoogleTest programs.
function(dlt645_add_program name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;INCLUDES" ${ARGN})
    if(NOT ARG_SOURCES)
        message(FATAL_ERROR "dlt645_add_program(${name}): no SOURCES")
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_compile_features(${name} PRIVATE cxx_std_17)
    target_include_directories(${name} PRIVATE ${ARG_INCLUDES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} dlt645_warnings)
    # GCC 12 with optimisation reports an out-of-bounds memcpy inside
    # std::copy and std::vector::insert on vectors built from braced lists or
    # from a record's bytes, as the tests build them: false positives of its
    # -Warray-bounds and -Wstringop-overread in the standard library's code.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT CMAKE_CXX_COMPILER_VERSION VERSION_LESS 12)
        target_compile_options(${name} PRIVATE
            $<$<COMPILE_LANGUAGE:CXX>:-Wno-array-bounds -Wno-stringop-overread>)
    endif()
endfunction()
