# The install rules of the Windows zip's component, windows_zip. The DLL and
# the tool go through install(TARGETS), so that CPack strips them.
install(TARGETS dlt645 RUNTIME DESTINATION bin COMPONENT windows_zip
    ARCHIVE DESTINATION lib COMPONENT windows_zip)
if(TARGET dlt645_cli)
    install(TARGETS dlt645_cli RUNTIME DESTINATION bin COMPONENT windows_zip)
endif()
install(FILES ${DLT645_DEF_FILE} ${DLT645_MSVC_IMPORT_LIBRARY}
    DESTINATION lib COMPONENT windows_zip)
install(FILES ${PROJECT_SOURCE_DIR}/include/dlt645/dlt645.h
    DESTINATION include/dlt645 COMPONENT windows_zip)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
    ${PROJECT_SOURCE_DIR}/CHANGELOG.md
    DESTINATION . COMPONENT windows_zip)
install(FILES
    ${PROJECT_SOURCE_DIR}/docs/windows.md
    ${PROJECT_SOURCE_DIR}/docs/cli.md
    ${PROJECT_SOURCE_DIR}/docs/simulator.md
    ${PROJECT_SOURCE_DIR}/docs/identifiers.md
    DESTINATION docs COMPONENT windows_zip)
