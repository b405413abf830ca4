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
