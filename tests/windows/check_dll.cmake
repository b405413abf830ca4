# Fails unless the export table of a DLL holds exactly the public API and the
# four registration entries, every name undecorated (no @N of __stdcall on
# 32-bit Windows), and the DLL imports only Windows' own DLLs (the C and C++
# run times linked in).
# Run as: cmake -DOBJDUMP=<objdump> -DLIBRARY=<dlt645.dll> [-DFORMAT=pei-i386] -P check_dll.cmake

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/dlt645_exports.cmake)
set(expected ${DLT645_PUBLIC_SYMBOLS} ${DLT645_REGISTRATION_SYMBOLS})

# Lower case: KERNEL32.dll and the C run time, msvcrt.dll (ucrtbase.dll and
# its api-ms-win-* forwarders for a MinGW of the universal C run time). The
# registration entries need nothing more: no registry, no OLE.
set(system_dlls kernel32.dll msvcrt.dll ucrtbase.dll)

if(NOT OBJDUMP OR NOT LIBRARY)
    message(FATAL_ERROR "usage: cmake -DOBJDUMP=<objdump> -DLIBRARY=<dll> -P check_dll.cmake")
endif()

execute_process(
    COMMAND ${OBJDUMP} -p ${LIBRARY}
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${LIBRARY} failed (${status}): ${errors}")
endif()

set(problems)
if(FORMAT AND NOT listing MATCHES "file format ${FORMAT}\n")
    list(APPEND problems "not of the file format ${FORMAT}")
endif()

# The export names follow "[Ordinal/Name Pointer] Table", one a line, the
# name last (newer binutils put the ordinal and hint between):
#   [   0] Param2Protocol
# The section ends at the first line that is not such an entry.
string(REPLACE "\n" ";" lines "${listing}")
set(exported)
set(imported)
set(in_names OFF)
foreach(line IN LISTS lines)
    if(line MATCHES "^\\[Ordinal/Name Pointer\\] Table")
        set(in_names ON)
    elseif(in_names)
        if(line MATCHES "^[ \t]*\\[ *[0-9]+\\] (.+)$")
            string(REGEX MATCH "[^ \t]+$" name "${CMAKE_MATCH_1}")
            list(APPEND exported "${name}")
        else()
            set(in_names OFF)
        endif()
    endif()
    if(line MATCHES "^[ \t]*DLL Name: (.+)$")
        string(TOLOWER "${CMAKE_MATCH_1}" dll)
        list(APPEND imported "${dll}")
    endif()
endforeach()
list(SORT exported)

set(decorated ${exported})
list(FILTER decorated INCLUDE REGEX "@")
set(unexpected ${exported})
list(REMOVE_ITEM unexpected ${expected})
set(missing ${expected})
if(exported)
    list(REMOVE_ITEM missing ${exported})
endif()
set(foreign ${imported})
list(FILTER foreign EXCLUDE REGEX "^api-ms-win-")
if(foreign)
    list(REMOVE_ITEM foreign ${system_dlls})
endif()

if(decorated)
    list(APPEND problems "decorated export names: ${decorated}")
endif()
if(unexpected)
    list(APPEND problems "exported but not public: ${unexpected}")
endif()
if(missing)
    list(APPEND problems "public but not exported: ${missing}")
endif()
if(foreign)
    list(APPEND problems "imports DLLs that Windows does not bring: ${foreign}")
endif()
if(problems)
    string(REPLACE ";" "\n  " text "${problems}")
    message(FATAL_ERROR "${LIBRARY}:\n  ${text}")
endif()

list(LENGTH exported count)
list(REMOVE_DUPLICATES imported)
message(STATUS "${count} exports, exactly the public API and the registration entries, undecorated; imports: ${imported}")
