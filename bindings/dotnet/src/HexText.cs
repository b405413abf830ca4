// Frames given as text, read as the tool reads them: two hexadecimal digits
// a byte, blanks, commas and dashes between them ignored, 0x in front of a
// byte allowed; as a capture line, a timestamp in front and a TX: or RX: tag,
// a note after "#" dropped and, in a tagged line, a masked byte "**" read as 00.
using System;
using System.Collections.Generic;

namespace Dlt645_1997
{
    public static class HexText
    {
        const string Separators = " \t,-";

        static bool IsBlank(char c) { return c == ' ' || c == '\t'; }
        static bool IsDecimal(char c) { return c >= '0' && c <= '9'; }

        static int HexDigit(char c)
        {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        }

        static string Printable(char c)
        {
            return c < 0x20 || c == 0x7F ? "\\x" + ((int)c).ToString("X2") : c.ToString();
        }

        /// <summary>The bytes of the text; FormatException with the tool's reason otherwise.</summary>
        public static byte[] Bytes(string text)
        {
            var read = new List<byte>();
            int high = -1;  // the first digit of a byte, until its second arrives
            for (int i = 0; i < text.Length; ++i)
            {
                char c = text[i];
                if (Separators.IndexOf(c) >= 0)
                    continue;
                if (high < 0 && c == '0' && i + 1 < text.Length && (text[i + 1] == 'x' || text[i + 1] == 'X'))
                {
                    ++i;  // 0x in front of a byte, as in 0x68, 0x01
                    continue;
                }
                int digit = HexDigit(c);
                if (digit < 0)
                {
                    string shown = char.IsHighSurrogate(c) && i + 1 < text.Length ? text.Substring(i, 2) : Printable(c);
                    throw new FormatException("'" + shown + "' is not a hexadecimal digit");
                }
                if (high < 0)
                    high = digit;
                else
                {
                    read.Add((byte)(high << 4 | digit));
                    high = -1;
                }
            }
            if (high >= 0)
                throw new FormatException("odd number of hexadecimal digits");
            if (read.Count == 0)
                throw new FormatException("no hexadecimal digits");
            return read.ToArray();
        }

        /// <summary>'dd' groups with a separator between them (a date's first group has four
        /// digits); the position after them, or -1.</summary>
        static int Groups(string text, int at, int count, char separator)
        {
            for (int group = 0; group < count; ++group)
            {
                if (group > 0)
                {
                    if (at >= text.Length || text[at] != separator)
                        return -1;
                    at++;
                }
                int width = separator == '-' && group == 0 ? 4 : 2;
                for (int i = 0; i < width; ++i)
                {
                    if (at >= text.Length || !IsDecimal(text[at]))
                        return -1;
                    at++;
                }
            }
            return at;
        }

        static int TimeOfDay(string text, int at)
        {
            at = Groups(text, at, 3, ':');
            if (at >= 0 && at < text.Length && (text[at] == '.' || text[at] == ','))
            {
                at++;
                while (at < text.Length && IsDecimal(text[at]))
                    at++;
            }
            return at;
        }

        /// <summary>The length of a timestamp at the start of text, 0 when there is none.</summary>
        static int Timestamp(string text)
        {
            if (text.StartsWith("[", StringComparison.Ordinal))
            {
                int close = text.IndexOf(']');
                return close < 0 ? 0 : close + 1;
            }
            int at = Groups(text, 0, 3, '-');
            if (at >= 0 && at < text.Length && (text[at] == ' ' || text[at] == 'T'))
            {
                int end = TimeOfDay(text, at + 1);
                return end < 0 ? 0 : end;
            }
            at = TimeOfDay(text, 0);
            // A time is followed by a blank; "12:34" alone is no timestamp.
            return at < 0 || (at < text.Length && !IsBlank(text[at])) ? 0 : at;
        }

        /// <summary>The frame text of a capture line. Whichever view a capture takes, the
        /// frame's direction bit tells a request from a reply.</summary>
        public static string FramePart(string line)
        {
            string text = line.TrimStart(' ', '\t');
            text = text.Substring(Timestamp(text)).TrimStart(' ', '\t');
            string tag = text.Length >= 3 ? text.Substring(0, 3).ToUpperInvariant() : "";
            bool tagged = tag == "RX:" || tag == "TX:";
            if (tagged)
                text = text.Substring(3);
            int note = text.IndexOf('#');
            if (note >= 0)
                text = text.Substring(0, note);
            if (tagged)
                text = text.Replace("**", "00");
            return text;
        }
    }
}
