// Every entry of the library, declared once with its argument and result
// types and the C calling convention. "dlt645" is dlt645.dll on Windows; on
// Linux Mono maps it to libdlt645.so.0 through Dlt645_1997.dll.config, and on
// .NET 6 or newer a resolver tries the file DLT645_LIBRARY names, then
// libdlt645.so, then libdlt645.so.0 (the installed library's SONAME).
using System;
using System.Runtime.InteropServices;

namespace Dlt645_1997
{
    internal static unsafe class Native
    {
        const string Library = "dlt645";

#if NET5_0_OR_GREATER
        static bool prepared;
#endif

        /// <summary>Runs before the first call into the library (under the layout check's lock).</summary>
        internal static void Prepare()
        {
#if NET5_0_OR_GREATER
            if (prepared)
                return;
            prepared = true;
            NativeLibrary.SetDllImportResolver(typeof(Native).Assembly, (name, assembly, searchPath) => {
                IntPtr handle;
                string named = Environment.GetEnvironmentVariable("DLT645_LIBRARY");
                if (name != Library)
                    return IntPtr.Zero;
                if (!string.IsNullOrEmpty(named))
                    return NativeLibrary.Load(named);
                if (NativeLibrary.TryLoad(name, assembly, searchPath, out handle))
                    return handle;
                if (!OperatingSystem.IsWindows() && NativeLibrary.TryLoad("libdlt645.so.0", assembly, searchPath, out handle))
                    return handle;
                return IntPtr.Zero;
            });
#endif
        }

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
