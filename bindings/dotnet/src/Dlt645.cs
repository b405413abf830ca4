// The everyday calls: a read request, a request of any record, and a frame
// decoded as `dlt645 decode` does. Each thread keeps one record and reuses it
// call after call, zeroed by each use, so calls on several threads at once
// never share a record.
using System;

namespace Dlt645_1997
{
    public static class Dlt645
    {
        [ThreadStatic] static Record threadRecord;

        static Record ThisThreadsRecord()
        {
            if (threadRecord == null)
                threadRecord = new Record();
            return threadRecord;
        }

        /// <summary>The catalogue's version, the library's own.</summary>
        public static string Version { get { return Catalog.Shared.Version; } }

        /// <summary>A data identifier written as one to four hexadecimal digits, 0x allowed.</summary>
        public static int ParseIdentifier(string text)
        {
            if (text == null)
                throw new ArgumentNullException("identifier");
            string digits = text.Length > 2 && (text.StartsWith("0x", StringComparison.Ordinal) ||
                                                text.StartsWith("0X", StringComparison.Ordinal))
                                ? text.Substring(2) : text;
            int value = 0;
            bool hex = digits.Length >= 1 && digits.Length <= 4;
            foreach (char c in digits)
            {
                int digit = Uri.IsHexDigit(c) ? Uri.FromHex(c) : -1;
                hex &= digit >= 0;
                value = value << 4 | Math.Max(digit, 0);
            }
            if (!hex)
                throw new ArgumentException("identifier '" + text + "': not a data identifier (one to four " +
                                            "hexadecimal digits, DI1 DI0, e.g. 9010)");
            return value;
        }

        static void Address(Record record, string address)
        {
            // An address left out stays empty: the library sends to AAAAAAAAAAAA.
            if (address == null)
                return;
            bool hex = address.Length > 0;
            foreach (char c in address)
                hex &= Uri.IsHexDigit(c);
            if (!hex)
                throw new ArgumentException("address '" + address + "': not a meter address (one to " +
                                            "twelve hexadecimal digits)");
            if (address.Length > 12)
                throw new ArgumentException("address '" + address + "': " + address.Length +
                                            " digits, more than the 12 of a meter address");
            record.cAddress = address;
        }

        /// <summary>A read of one data identifier (control code 1, or 9 for E0..E2):
        /// the frame Param2Protocol builds, wake-up bytes included. confirmBlock confirms
        /// a whole-block energy read (901F, 911F, ...).</summary>
        public static byte[] Read(int identifier, string address = null, bool confirmBlock = false)
        {
            if (identifier < 0 || identifier > 0xFFFF)
                throw new ArgumentOutOfRangeException("identifier", "0x" + identifier.ToString("X") +
                                                      " is not in 0..0xFFFF");
            Record record = ThisThreadsRecord();
            record.Reset();
            Address(record, address);
            record.wDataId = (ushort)identifier;
            record.byReadFlag = 1;
            if (confirmBlock)
                record.nAltDataId = identifier;
            return record.Encode();
        }

        /// <summary>Read with the identifier as text: "9010" or "0x9010".</summary>
        public static byte[] Read(string identifier, string address = null, bool confirmBlock = false)
        {
            return Read(ParseIdentifier(identifier), address, confirmBlock);
        }

        /// <summary>The frame of a record that fill sets field by field on a zeroed
        /// record, every other field zero; a refusal throws RefusedException.</summary>
        public static byte[] Request(Action<Record> fill)
        {
            if (fill == null)
                throw new ArgumentNullException("fill");
            Record record = ThisThreadsRecord();
            record.Reset();
            fill(record);
            return record.Encode();
        }

        /// <summary>Decodes one frame as `dlt645 decode` does. A refusal, or the meter's no,
        /// throws RefusedException unless check is false; a request (direction bit clear)
        /// comes back with Kind "request".</summary>
        public static Reply Decode(byte[] frame, bool check = true)
        {
            return ThisThreadsRecord().Decode(frame, check);
        }

        /// <summary>Decode of hexadecimal text as the tool reads it, a capture line's
        /// timestamp and TX:/RX: tag too; FormatException for text that is no frame.</summary>
        public static Reply Decode(string text, bool check = true)
        {
            if (text == null)
                throw new ArgumentNullException("text");
            return Decode(HexText.Bytes(HexText.FramePart(text)), check);
        }
    }
}
