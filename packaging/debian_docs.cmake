# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the staged tree before it becomes
# the .deb: the documents where Debian keeps them. LICENSE becomes
# share/doc/dlt645/copyright in the machine-readable form (copyright.in, then
# the licence text from "Permission" on, each line one blank in and empty
# lines as " ."); the changelog becomes changelog.gz and the man page
# dlt645.1.gz, both gzip -9n (no name, no time: the same sources give the same
# package).
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()

set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(doc ${root}/${CPACK_DLT645_DOCDIR})
set(man1 ${root}/${CPACK_DLT645_MANDIR}/man1)

file(READ ${doc}/LICENSE licence)
string(FIND "${licence}" "Permission is hereby granted" start)
if(start LESS 0)
    message(FATAL_ERROR "${doc}/LICENSE: no licence text starting with \"Permission\"")
endif()
string(SUBSTRING "${licence}" ${start} -1 licence)
string(STRIP "${licence}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " DLT645_LICENCE_PARAGRAPH " ${licence}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${doc}/copyright @ONLY)
file(REMOVE ${doc}/LICENSE)

file(RENAME ${doc}/CHANGELOG.md ${doc}/changelog)
foreach(file ${doc}/changelog ${man1}/dlt645.1)
    if(EXISTS ${file})
        execute_process(COMMAND gzip -9n ${file} RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "gzip -9n ${file}: ${status}")
        endif()
    endif()
endforeach()
