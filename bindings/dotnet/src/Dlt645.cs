// The everyday calls: a read, a write, the broadcast time, the new address,
// rate and password, the demand reset, a request of any record, and a frame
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

        /// <summary>Frees this thread's record now, rather than when the collector finalises
        /// it; the next call makes a new one.</summary>
        internal static void ReleaseThisThreadsRecord()
        {
            if (threadRecord != null)
                threadRecord.Dispose();
            threadRecord = null;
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
            string reason = Values.CheckAddress(address);
            if (reason.Length > 0)
                throw new ArgumentException("address '" + address + "': " + reason);
            record.cAddress = address;
        }

        static string Password(string level, string password, string prefix = "")
        {
            if (level == null)
                throw new ArgumentNullException(prefix + "level");
            if (password == null)
                throw new ArgumentNullException(prefix + "password");
            string text;
            string reason = Values.PasswordText(level, password, out text);
            if (reason.Length > 0)
                throw new ArgumentException(reason);
            return text;
        }

        static Record Fresh()
        {
            Record record = ThisThreadsRecord();
            record.Reset();
            return record;
        }

        static void CheckIdentifier(int identifier)
        {
            if (identifier < 0 || identifier > 0xFFFF)
                throw new ArgumentOutOfRangeException("identifier", "0x" + identifier.ToString("X") +
                                                      " is not in 0..0xFFFF");
        }

        /// <summary>A read of one data identifier (control code 1, or 9 for E0..E2):
        /// the frame Param2Protocol builds, wake-up bytes included. confirmBlock confirms
        /// a whole-block energy read (901F, 911F, ...).</summary>
        public static byte[] Read(int identifier, string address = null, bool confirmBlock = false)
        {
            CheckIdentifier(identifier);
            Record record = Fresh();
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
            Record record = Fresh();
            fill(record);
            return record.Encode();
        }

        /// <summary>A write of one parameter or block (control code 4), the value in the
        /// identifier's form: text as `dlt645 write` takes it ("23:45:30", "2009-07-15",
        /// "1,15,2"), or a whole number, a real, a DateTime (a date) or TimeSpan (a time of
        /// day), a list of numbers or of texts. level and password are two and six
        /// hexadecimal digits.</summary>
        public static byte[] Write(int identifier, object value, string level, string password, string address = null)
        {
            CheckIdentifier(identifier);
            CatalogRow row = Catalog.Shared.WriteRow(identifier);
            if (row == null)
                throw new ArgumentException(identifier.ToString("X4") + ": no value is written for this identifier " +
                                            "(Request sends any)");
            string text = Writes.ValueText(row, value);
            string reason = Values.CheckWriteValue(identifier, row, text);
            if (reason.Length > 0)
                throw new ArgumentException(reason);
            string passwordText = Password(level, password);
            Record record = Fresh();
            Address(record, address);
            record.cPassword = passwordText;
            Writes.Store(record, row, text);
            record.wDataId = (ushort)identifier;
            record.byReadFlag = 0;
            return record.Encode();
        }

        /// <summary>Write with the identifier as text.</summary>
        public static byte[] Write(string identifier, object value, string level, string password, string address = null)
        {
            return Write(ParseIdentifier(identifier), value, level, password, address);
        }

        /// <summary>Sets every meter's clock (control code 8, broadcast address).</summary>
        public static byte[] BroadcastTime(DateTime at)
        {
            string reason = Values.CheckBroadcastYear(at.Year);
            if (reason.Length > 0)
                throw new ArgumentException(reason);
            return Broadcast(new[] { at.Year, at.Month, at.Day, at.Hour, at.Minute, at.Second });
        }

        /// <summary>BroadcastTime of "YYYY-MM-DD hh:mm:ss" (or a T between).</summary>
        public static byte[] BroadcastTime(string at)
        {
            if (at == null)
                throw new ArgumentNullException("at");
            var fields = new int[6];
            string reason = Values.ParseDateTime(at, fields);
            if (reason.Length == 0)
                reason = Values.CheckBroadcastYear(fields[0]);
            if (reason.Length > 0)
                throw new ArgumentException("at '" + at + "': " + reason);
            return Broadcast(fields);
        }

        static byte[] Broadcast(int[] fields)
        {
            Record record = Fresh();
            record.wDataId = (ushort)Catalog.Shared.Identifiers["broadcast_time"];
            record.nYear = fields[0];
            record.nMonth = fields[1];
            record.nDay = fields[2];
            record.nHour = fields[3];
            record.nMinute = fields[4];
            record.nSecond = fields[5];
            return record.Encode();
        }

        /// <summary>Writes the meter address (control code 0A, to the broadcast address):
        /// 1 to 12 hexadecimal digits, "0" put in front.</summary>
        public static byte[] SetAddress(string newAddress)
        {
            if (newAddress == null)
                throw new ArgumentNullException("newAddress");
            string digits;
            string reason = Values.NewAddressDigits(newAddress, out digits);
            if (reason.Length > 0)
                throw new ArgumentException("new address '" + newAddress + "': " + reason);
            Record record = Fresh();
            // All twelve digits, so the library adds no AA bytes.
            record.cAddress = digits;
            record.wDataId = (ushort)Catalog.Shared.Identifiers["write_address"];
            return record.Encode();
        }

        /// <summary>Changes the communication rate (control code 0C): 300 to 9600 bit/s.</summary>
        public static byte[] SetRate(int bitsPerSecond, string address = null)
        {
            int rate;
            string reason = Values.ParseRate(bitsPerSecond.ToString(System.Globalization.CultureInfo.InvariantCulture), out rate);
            if (reason.Length > 0)
                throw new ArgumentException("rate " + bitsPerSecond + ": " + reason);
            Record record = Fresh();
            Address(record, address);
            record.wDataId = (ushort)Catalog.Shared.Identifiers["change_rate"];
            record.nValue = rate;
            return record.Encode();
        }

        /// <summary>Changes the password (control code 0F): the present level and password,
        /// then the new ones.</summary>
        public static byte[] SetPassword(string level, string password, string newLevel, string newPassword,
                                         string address = null)
        {
            string oldText = Password(level, password);
            string newText = Password(newLevel, newPassword, "new ");
            Record record = Fresh();
            Address(record, address);
            // Sixteen characters, old then new, fill cPassword without a NUL.
            record.cPassword = oldText + newText;
            record.wDataId = (ushort)Catalog.Shared.Identifiers["change_password"];
            return record.Encode();
        }

        /// <summary>Clears the maximum demand (control code 10).</summary>
        public static byte[] ClearDemand(string level, string password, string address = null)
        {
            string text = Password(level, password);
            Record record = Fresh();
            Address(record, address);
            record.cPassword = text;
            record.wDataId = (ushort)Catalog.Shared.Identifiers["clear_demand"];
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
