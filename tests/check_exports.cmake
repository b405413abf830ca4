# Fails unless the dynamic symbol table of the shared library defines exactly
# the public API. Run as: cmake -DNM=<nm> -DLIBRARY=<libdlt645.so> -P check_exports.cmake
#
# The start-up symbols _init and _fini and absolute symbols (a version node
# shows up as one) are not part of the API and are left out.

include(${CMAKE_CURRENT_LIST_DIR}/../cmake/dlt645_exports.cmake)
set(expected ${DLT645_PUBLIC_SYMBOLS})

if(NOT NM OR NOT LIBRARY)
    message(FATAL_ERROR "usage: cmake -DNM=<nm> -DLIBRARY=<library> -P check_exports.cmake")
endif()

execute_process(
    COMMAND ${NM} -D --defined-only ${LIBRARY}
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} -D --defined-only ${LIBRARY} failed (${status}): ${errors}")
endif()

# Lines read "<address> <type> <name>[@@<version>]".
string(REPLACE "\n" ";" lines "${listing}")
set(exported)
foreach(line IN LISTS lines)
    if(line MATCHES "^[0-9A-Fa-f]* *([A-Za-z]) ([^@ ]+)")
        set(type "${CMAKE_MATCH_1}")
        set(name "${CMAKE_MATCH_2}")
        if(type STREQUAL "A" OR name STREQUAL "_init" OR name STREQUAL "_fini")
            continue()
        endif()
        list(APPEND exported "${name}")
    endif()
endforeach()
list(SORT exported)
list(REMOVE_DUPLICATES exported)

set(unexpected ${exported})
list(REMOVE_ITEM unexpected ${expected})
set(missing ${expected})
if(exported)
    list(REMOVE_ITEM missing ${exported})
endif()

if(unexpected OR missing)
    list(LENGTH unexpected unexpected_count)
    string(REPLACE ";" "\n  " unexpected_text "${unexpected}")
    string(REPLACE ";" "\n  " missing_text "${missing}")
    message(FATAL_ERROR
        "export table of ${LIBRARY} differs from the public API\n"
        "exported but not public (${unexpected_count}):\n  ${unexpected_text}\n"
        "public but not exported:\n  ${missing_text}")
endif()

list(LENGTH exported count)
message(STATUS "${count} exported symbols, exactly the public API")
