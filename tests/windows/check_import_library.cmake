# Fails unless dlt645.lib is an MSVC import library in the short form that
# MSVC's lib writes: one import member for each public entry and no other
# (the registration entries are not linked against), code imports under the
# names a compiler for the target refers to. On x86 these are the __cdecl
# names with their underscore, _Param2Protocol and __imp__Param2Protocol,
# imported as Param2Protocol (name type "noprefix"); on x64 the plain names.
# Run as: cmake -DREADOBJ=<llvm-readobj> -DLIBRARY=<dlt645.lib> -DPOINTER_BYTES=<4|8>
#         -P check_import_library.cmake

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/dlt645_exports.cmake)

if(NOT READOBJ OR NOT LIBRARY OR NOT POINTER_BYTES)
    message(FATAL_ERROR "usage: cmake -DREADOBJ=<llvm-readobj> -DLIBRARY=<lib> "
        "-DPOINTER_BYTES=<4|8> -P check_import_library.cmake")
endif()
if(POINTER_BYTES EQUAL 4)
    set(prefix "_")
    set(name_type "noprefix")
else()
    set(prefix "")
    set(name_type "name")
endif()

execute_process(COMMAND ${READOBJ} ${LIBRARY}
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${READOBJ} ${LIBRARY} failed (${status}): ${errors}")
endif()

# A short import member reads:
#   Format: COFF-import-file[-ARCH]
#   Type: code
#   Name type: noprefix
#   Symbol: __imp__Param2Protocol
#   Symbol: _Param2Protocol
# Each becomes "TYPE NAME_TYPE SYMBOL SYMBOL".
string(REPLACE "\n" ";" lines "${listing}")
set(members)
set(member)
foreach(line IN LISTS lines)
    if(line MATCHES "^Format: COFF-import-file")
        if(member)
            list(APPEND members "${member}")
        endif()
        set(member "import")
    elseif(member AND line MATCHES "^(Type|Name type|Symbol): (.+)$")
        string(APPEND member " ${CMAKE_MATCH_2}")
    elseif(member AND line MATCHES "^File: ")
        list(APPEND members "${member}")
        set(member)
    endif()
endforeach()
if(member)
    list(APPEND members "${member}")
endif()

set(expected)
foreach(name IN LISTS DLT645_PUBLIC_SYMBOLS)
    list(APPEND expected "import code ${name_type} __imp_${prefix}${name} ${prefix}${name}")
endforeach()
list(SORT members)
list(SORT expected)
if(NOT members STREQUAL expected)
    set(missing ${expected})
    if(members)
        list(REMOVE_ITEM missing ${members})
    endif()
    set(unexpected ${members})
    list(REMOVE_ITEM unexpected ${expected})
    string(REPLACE ";" "\n  " missing "${missing}")
    string(REPLACE ";" "\n  " unexpected "${unexpected}")
    message(FATAL_ERROR "${LIBRARY}:\n missing:\n  ${missing}\n unexpected:\n  ${unexpected}")
endif()
list(LENGTH members count)
message(STATUS "${count} short import members, names as MSVC's for this target")
