// Every entry of the library, declared once with its argument and result
// types and the C calling convention. "dlt645" is dlt645.dll on Windows; on
// Linux Mono maps it to libdlt645.so.0 through Dlt645_1997.dll.config, and .NET
// probes libdlt645.so.
using System;
using System.Runtime.InteropServices;

namespace Dlt645_1997
{
    internal static unsafe class Native
    {
        const string Library = "dlt645";

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int dlt645_strings_add(CStringArray* array, byte* text);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern IntPtr dlt645_strings_get(CStringArray* array, int index);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int dlt645_strings_size(CStringArray* array);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int dlt645_strings_set(CStringArray* array, int index, byte* text);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern void dlt645_strings_clear(CStringArray* array);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int dlt645_dwords_add(CDWordArray* array, uint value);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern uint dlt645_dwords_get(CDWordArray* array, int index);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int dlt645_dwords_size(CDWordArray* array);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int dlt645_dwords_set(CDWordArray* array, int index, uint value);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern void dlt645_dwords_clear(CDWordArray* array);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern void dlt645_record_clear(ProtocolParam* record);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int dlt645_record_layout(int* offsets, int count);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int Param2Protocol(ProtocolParam* record);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int Protocol2Param(ProtocolParam* record);
    }
}
