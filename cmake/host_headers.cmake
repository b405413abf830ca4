# The header-only libraries of the tool (CLI11, nlohmann-json, Asio) for a
# cross build. Debian installs them once, in /usr/include, for every target;
# that directory cannot be put on a cross compiler's include path, since its C
# library headers would shadow the target's. So each library's own headers are
# linked into a directory of the build tree, which then stands in for it.
set(dlt645_host_headers ${PROJECT_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${dlt645_host_headers})
# variable  header that marks the library  entries linked from its directory
set(dlt645_host_header_rows
    "DLT645_CLI11_INCLUDE_DIR    CLI/CLI.hpp        CLI"
    "DLT645_NLOHMANN_INCLUDE_DIR nlohmann/json.hpp  nlohmann"
    "DLT645_ASIO_INCLUDE_DIR     asio.hpp           asio.hpp,asio")
foreach(row IN LISTS dlt645_host_header_rows)
    string(REGEX REPLACE " +" ";" row "${row}")
    list(GET row 0 variable)
    list(GET row 1 marker)
    list(GET row 2 entries)
    find_path(${variable}_HOST ${marker} PATHS /usr/include /usr/local/include
        NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(${variable}_HOST)
        string(REPLACE "," ";" entries "${entries}")
        foreach(entry IN LISTS entries)
            file(CREATE_LINK ${${variable}_HOST}/${entry} ${dlt645_host_headers}/${entry} SYMBOLIC)
        endforeach()
        set(${variable} ${dlt645_host_headers} CACHE PATH "headers of the host, for the target")
    endif()
endforeach()
