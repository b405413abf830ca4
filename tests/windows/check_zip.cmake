# Builds the Windows zip with CPack and fails unless it holds exactly the
# files below under its top directory, its DLL and tool carry no debug
# sections and a version resource of this version, and the DLL's export and
# import tables pass check_dll.cmake.
# Run as: cmake -DCPACK=<cpack> -DBUILD_DIR=<tree> -DPACKAGE=<dlt645-VERSION-win64>
#         -DVERSION=<x.y.z> -DOBJDUMP=<objdump> -DFORMAT=<pei-...> [-DMSVC_LIB=ON]
#         -P check_zip.cmake

foreach(variable CPACK BUILD_DIR PACKAGE VERSION OBJDUMP FORMAT)
    if(NOT ${variable})
        message(FATAL_ERROR "check_zip.cmake: ${variable} not given")
    endif()
endforeach()

set(files
    CHANGELOG.md
    LICENSE
    README.md
    bin/dlt645.dll
    bin/dlt645.exe
    docs/cli.md
    docs/identifiers.md
    docs/simulator.md
    docs/windows.md
    include/dlt645/dlt645.h
    lib/dlt645.def
    lib/dlt645.lib
    lib/libdlt645.dll.a)

set(zip ${BUILD_DIR}/${PACKAGE}.zip)
file(REMOVE ${zip})
execute_process(COMMAND ${CPACK} -G ZIP --config ${BUILD_DIR}/CPackConfig.cmake -B ${BUILD_DIR}
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS ${zip})
    message(FATAL_ERROR "cpack did not write ${zip} (${status}):\n${output}")
endif()

set(unpacked ${BUILD_DIR}/zip-check)
file(REMOVE_RECURSE ${unpacked})
file(MAKE_DIRECTORY ${unpacked})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zip}
    WORKING_DIRECTORY ${unpacked} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot unpack ${zip}")
endif()
file(GLOB_RECURSE found RELATIVE ${unpacked} LIST_DIRECTORIES false ${unpacked}/*)
set(expected)
foreach(file IN LISTS files)
    list(APPEND expected ${PACKAGE}/${file})
endforeach()
list(SORT found)
list(SORT expected)
set(problems)
if(NOT found STREQUAL expected)
    string(REPLACE ";" "\n    " found_text "${found}")
    list(APPEND problems "files differ; the zip holds:\n    ${found_text}")
endif()

set(root ${unpacked}/${PACKAGE})
foreach(binary bin/dlt645.dll bin/dlt645.exe)
    if(NOT EXISTS ${root}/${binary})
        continue()
    endif()
    execute_process(COMMAND ${OBJDUMP} -h ${root}/${binary} OUTPUT_VARIABLE sections)
    if(sections MATCHES "\\.debug")
        list(APPEND problems "${binary} keeps debug sections")
    endif()
    # The version resource's texts are UTF-16 (little-endian), each ended
    # by a NUL: looked for as hexadecimal in the file's hexadecimal.
    file(READ ${root}/${binary} contents HEX)
    get_filename_component(name ${binary} NAME)
    foreach(text FileVersion ProductVersion OriginalFilename ${VERSION} ${name})
        string(HEX "${text}" wanted)
        string(REGEX REPLACE "(..)" "\\100" wanted "${wanted}")
        string(FIND "${contents}" "${wanted}0000" at)
        if(at LESS 0)
            list(APPEND problems "${binary}: no \"${text}\" in its version resource")
        endif()
    endforeach()
endforeach()

if(EXISTS ${root}/bin/dlt645.dll)
    execute_process(COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${OBJDUMP} -DLIBRARY=${root}/bin/dlt645.dll
            -DFORMAT=${FORMAT} -P ${CMAKE_CURRENT_LIST_DIR}/check_dll.cmake
        OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        list(APPEND problems "the zip's DLL: ${output}")
    endif()
endif()

if(problems)
    string(REPLACE ";" "\n  " text "${problems}")
    message(FATAL_ERROR "${zip}:\n  ${text}")
endif()
list(LENGTH found count)
message(STATUS "${zip}: the ${count} files, stripped, version ${VERSION}")
