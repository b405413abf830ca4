# The public API of the shared library: exactly the names its export table
# holds, on every platform. The Windows .def file is written from this list,
# and the export checks of libdlt645.so and dlt645.dll compare against it.
set(DLT645_PUBLIC_SYMBOLS
    Param2Protocol
    Protocol2Param
    dlt645_dwords_add
    dlt645_dwords_clear
    dlt645_dwords_get
    dlt645_dwords_set
    dlt645_dwords_size
    dlt645_record_clear
    dlt645_record_layout
    dlt645_strings_add
    dlt645_strings_clear
    dlt645_strings_get
    dlt645_strings_set
    dlt645_strings_size)

# The Windows DLL exports these too: the entries an installer calls to
# register a DLL, __stdcall, each with the bytes of its arguments (the @N of
# the 32-bit name, which the .def maps to the plain name). They are PRIVATE in
# the .def, as Windows' own DLLs list them: exported, but kept out of the
# import libraries, since no program links against them.
set(DLT645_REGISTRATION_ENTRIES
    "DllCanUnloadNow 0"
    "DllGetClassObject 12"
    "DllRegisterServer 0"
    "DllUnregisterServer 0")
set(DLT645_REGISTRATION_SYMBOLS)
foreach(entry IN LISTS DLT645_REGISTRATION_ENTRIES)
    string(REPLACE " " ";" entry "${entry}")
    list(GET entry 0 name)
    list(APPEND DLT645_REGISTRATION_SYMBOLS ${name})
endforeach()
