// The record's texts are GBK (code page 936). .NET Framework and Mono (with
// its CJK encodings) have the code page built in; .NET Core and .NET 5+ have
// it only once System.Text.CodePagesEncodingProvider is registered, which is
// done here by reflection so that one source builds for every target.
using System;
using System.Text;

namespace Dlt645_1997
{
    public static class Gbk
    {
        /// <summary>Code page 936; a byte sequence that is no GBK decodes as U+FFFD, a
        /// character GBK lacks fails the encoding.</summary>
        public static readonly Encoding Encoding = Load();

        static Encoding Load()
        {
            Type provider = Type.GetType("System.Text.CodePagesEncodingProvider, System.Text.Encoding.CodePages");
            if (provider != null)
            {
                var instance = provider.GetProperty("Instance").GetValue(null, null) as EncodingProvider;
                if (instance != null)
                    Encoding.RegisterProvider(instance);
            }
            try
            {
                return Encoding.GetEncoding(936, EncoderFallback.ExceptionFallback,
                                            new DecoderReplacementFallback("\uFFFD"));
            }
            catch (Exception error)
            {
                throw new Dlt645Exception("code page 936 (GBK) is not available: " + error.Message +
                                          " (Mono: install its CJK encodings, libmono-i18n-cjk4.0-cil)");
            }
        }

        /// <summary>The bytes up to the first NUL (or all of them) as text.</summary>
        public static unsafe string Text(byte* bytes, int size)
        {
            int length = 0;
            while (length < size && bytes[length] != 0)
                length++;
            if (length == 0)
                return "";
            var copy = new byte[length];
            for (int i = 0; i < length; ++i)
                copy[i] = bytes[i];
            return Encoding.GetString(copy);
        }

        /// <summary>A NUL-terminated text the library owns.</summary>
        public static unsafe string Text(IntPtr text)
        {
            if (text == IntPtr.Zero)
                return "";
            byte* bytes = (byte*)text;
            int length = 0;
            while (bytes[length] != 0)
                length++;
            return Text(bytes, length);
        }

        /// <summary>A text as the record holds it: GBK bytes with a NUL after them.</summary>
        public static byte[] Terminated(string text, string what)
        {
            if (text == null)
                throw new ArgumentNullException(what);
            if (text.IndexOf('\0') >= 0)
                throw new ArgumentException(what + ": a text holds no NUL character");
            byte[] data;
            try
            {
                data = Encoding.GetBytes(text);
            }
            catch (EncoderFallbackException error)
            {
                throw new ArgumentException(what + ": '" + error.CharUnknown + "' has no GBK encoding");
            }
            var terminated = new byte[data.Length + 1];
            Array.Copy(data, terminated, data.Length);
            return terminated;
        }
    }
}
