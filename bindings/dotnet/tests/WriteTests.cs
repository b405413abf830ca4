// Writes and the other shortcuts through the binding: the same frames as the
// tool builds for the same input, a few against bytes worked out by hand, and
// values the meter cannot hold refused for the tool's own reason before the
// library is called.
using System;
using System.Collections.Generic;
using System.Linq;

namespace Dlt645_1997.Tests
{
    public static class WriteTests
    {
        static readonly string[] PasswordArgs = { "--level", "02", "--password", "123456" };

        static Tuple<string, Func<byte[]>, string[]> Case(string name, Func<byte[]> call, params string[] args)
        {
            return Tuple.Create(name, call, args);
        }

        static string[] WithPassword(params string[] args) { return args.Concat(PasswordArgs).ToArray(); }

        static byte[] W(int identifier, object value, string address = null)
        {
            return Dlt645.Write(identifier, value, "02", "123456", address);
        }

        [Test]
        public static void RequestsEqualTheTools()
        {
            var cases = new[] {  // name, the binding's call, the tool's arguments for the same request
                Case("WriteTimeText", () => W(0xC011, "23:45:30", "1"), WithPassword("write", "C011", "23:45:30", "--addr", "1")),
                Case("WriteTime", () => W(0xC011, new TimeSpan(23, 45, 30), "1"), WithPassword("write", "C011", "23:45:30", "--addr", "1")),
                Case("WriteDate", () => W(0xC010, new DateTime(2009, 7, 15), "1"), WithPassword("write", "C010", "2009-07-15", "--addr", "1")),
                Case("WriteDateTimeBlock", () => W(0xC01F, new[] { 2009, 7, 15, 3, 23, 45, 30 }, "1"),
                     WithPassword("write", "C01F", "2009,7,15,3,23,45,30", "--addr", "1")),
                Case("WriteReal", () => W(0xC119, 1234.5), WithPassword("write", "C119", "1234.5")),
                Case("WriteRealText", () => W(0xF634, "12.34"), WithPassword("write", "F634", "12.34")),
                Case("WriteInteger", () => W(0xC111, 15, "1"), WithPassword("write", "C111", "15", "--addr", "1")),
                Case("WriteDigitText", () => W(0xC032, "000000001234"), WithPassword("write", "C032", "000000001234")),
                Case("WriteZone", () => W(0xC321, new[] { 1, 15, 2 }), WithPassword("write", "C321", "1,15,2")),
                Case("WriteReadingDay", () => W(0xC117, "15,08"), WithPassword("write", "C117", "15,08")),
                Case("WriteHolidaysAndRestDay", () => W(0xC41F, new long[] { 1, 1, 1, 5, 1, 2, 3 }),
                     WithPassword("write", "C41F", "1,1,1,5,1,2,3")),
                Case("WriteNumbersBlock", () => W(0xC03F, new[] { "123456", "654321", "1", "2", "ABC" }),
                     WithPassword("write", "C03F", "123456,654321,1,2,ABC")),
                Case("WriteTwoValues", () => W(0xC610, 2 * 256 + 3), WithPassword("write", "C610", "515")),
                Case("WriteByText", () => Dlt645.Write("c011", "23:45:30", "02", "123456"), WithPassword("write", "C011", "23:45:30")),
                Case("BroadcastTimeText", () => Dlt645.BroadcastTime("2009-07-15 23:45:30"),
                     "broadcast-time", "--at", "2009-07-15 23:45:30"),
                Case("BroadcastTime", () => Dlt645.BroadcastTime(new DateTime(2009, 7, 15, 23, 45, 30)),
                     "broadcast-time", "--at", "2009-07-15T23:45:30"),
                Case("SetAddress", () => Dlt645.SetAddress("1234"), "set-address", "1234"),
                Case("SetRate", () => Dlt645.SetRate(9600, "1"), "set-rate", "9600", "--addr", "1"),
                Case("SetPassword", () => Dlt645.SetPassword("02", "000000", "02", "123456", "1"),
                     "set-password", "--level", "02", "--password", "000000", "--new-level", "02",
                     "--new-password", "123456", "--addr", "1"),
                Case("ClearDemand", () => Dlt645.ClearDemand("02", "123456", "1"),
                     WithPassword("clear-demand", "--addr", "1")),
            };
            foreach (var c in cases)
                Check.Sequence(Tool.Frame(c.Item3), c.Item2(), c.Item1);
        }

        [Test]
        public static void RequestsEqualTheBytesWorkedOut()
        {
            var cases = new[] {  // name, call, frame
                // Rate change to 9600: code 40, +33 = 73; sum 68+01+68+0C+01+73 = 151.
                Tuple.Create("SetRate9600", (Func<byte[]>)(() => Dlt645.SetRate(9600, "000000000001")),
                             "FE FE FE FE 68 01 00 00 00 00 00 68 0C 01 73 51 16"),
                // Broadcast 2009-07-15 23:45:30: s m h D M Y = 30 45 23 15 07 09, +33 each
                // 63 78 56 48 3A 3C, to 99 99 99 99 99 99; sum 68+6x99+68+08+06 + data = 563.
                Tuple.Create("BroadcastTime", (Func<byte[]>)(() => Dlt645.BroadcastTime("2009-07-15 23:45:30")),
                             "FE FE FE FE 68 99 99 99 99 99 99 68 08 06 63 78 56 48 3A 3C 63 16"),
                // Time 23:45:30 to C011: C 04, L 2 + 4 + 3 = 9; DI0 11+33 = 44, DI1 C0+33 = F3,
                // password 02 then 56 34 12 (lowest byte first) +33 = 35 89 67 45,
                // s m h 30 45 23 +33 = 63 78 56; sum 68+01+68+04+09+44+F3+35+89+67+45+63+78+56 = 4B0.
                Tuple.Create("WriteTime", (Func<byte[]>)(() => W(0xC011, "23:45:30", "1")),
                             "FE FE FE FE 68 01 00 00 00 00 00 68 04 09 44 F3 35 89 67 45 63 78 56 B0 16"),
            };
            foreach (var c in cases)
                Check.Sequence(Support.Bytes(c.Item3), c.Item2(), c.Item1);
        }

        [Test]
        public static void ValuesAreRefusedForTheToolsReason()
        {
            var cases = new[] {  // name, the binding's call, the tool's arguments: both refuse with one reason
                Case("TimeOfDay", () => W(0xC011, "24:00:00"), WithPassword("write", "C011", "24:00:00")),
                Case("YearOutside", () => W(0xC010, new DateTime(2081, 1, 1)), WithPassword("write", "C010", "2081-01-01")),
                Case("NoSuchDay", () => W(0xC010, "2009-02-29"), WithPassword("write", "C010", "2009-02-29")),
                Case("TooManyDigits", () => W(0xC111, 100), WithPassword("write", "C111", "100")),
                Case("ThreeDecimals", () => W(0xC119, "1.234"), WithPassword("write", "C119", "1.234")),
                Case("DigitTextTooLong", () => W(0xC032, "1234567890123"), WithPassword("write", "C032", "1234567890123")),
                Case("ZoneMonth", () => W(0xC321, new[] { 13, 1, 1 }), WithPassword("write", "C321", "13,1,1")),
                Case("TooManyZones", () => W(0xC32F, Enumerable.Repeat(1, 45).ToArray()),
                     WithPassword("write", "C32F", string.Join(",", Enumerable.Repeat("1", 45).ToArray()))),
                Case("TwoValues", () => W(0xC610, 100), WithPassword("write", "C610", "100")),
                Case("ShortLevel", () => Dlt645.Write(0xC011, "23:45:30", "2", "123456"),
                     "write", "C011", "23:45:30", "--level", "2", "--password", "123456"),
                Case("ShortPassword", () => Dlt645.ClearDemand("02", "12345"),
                     "clear-demand", "--level", "02", "--password", "12345"),
                Case("BroadcastAddress", () => Dlt645.SetAddress("999999999999"), "set-address", "999999999999"),
                Case("AddressWithAA", () => Dlt645.SetAddress("12AA56"), "set-address", "12AA56"),
                Case("BroadcastYear", () => Dlt645.BroadcastTime("1980-12-31 23:59:59"),
                     "broadcast-time", "--at", "1980-12-31 23:59:59"),
                Case("BroadcastSyntax", () => Dlt645.BroadcastTime("2009-07-15 23:45"),
                     "broadcast-time", "--at", "2009-07-15 23:45"),
                Case("Rate", () => Dlt645.SetRate(19200), "set-rate", "19200"),
            };
            foreach (var c in cases)
            {
                ToolRun run = Tool.Run(c.Item3, "");
                Check.Equal(2, run.Status, c.Item1 + ": the tool's status");
                // "dlt645: WORD: REASON" or "dlt645: REASON", then the usage hint.
                string firstLine = run.Err.Split('\n')[0];
                string reason = firstLine.Substring(firstLine.LastIndexOf(": ", StringComparison.Ordinal) + 2);
                var error = Check.Throws<ArgumentException>(() => c.Item2(), c.Item1);
                Check.True(error.Message.EndsWith(reason, StringComparison.Ordinal),
                           c.Item1 + ": '" + error.Message + "' does not end in the tool's reason '" + reason + "'");
            }
        }

        [Test]
        public static void WrongFormsAreRefusedBeforeTheLibrary()
        {
            var cases = new[] {  // name, call, a text the message holds
                Tuple.Create("NothingWritten", (Action)(() => W(0x9010, 1)), "no value is written"),
                Tuple.Create("NumberForTime", (Action)(() => W(0xC011, 5)), "hh:mm:ss"),
                Tuple.Create("BoolForInteger", (Action)(() => W(0xC111, true)), "Boolean is not the form"),
                Tuple.Create("TextsForNumbers", (Action)(() => W(0xC321, new[] { "1", "15", "2" })), "a list of whole numbers"),
                Tuple.Create("RateUnknown", (Action)(() => Dlt645.SetRate(1000)), "300, 600, 1200, 2400, 4800, 9600"),
                Tuple.Create("TimeOfMoreThanADay", (Action)(() => W(0xC011, TimeSpan.FromHours(25))), "not a time of day"),
            };
            foreach (var c in cases)
            {
                var error = Check.Throws<ArgumentException>(c.Item2, c.Item1);
                Check.True(error.Message.Contains(c.Item3), c.Item1 + ": '" + error.Message + "' lacks '" + c.Item3 + "'");
            }
            Check.Throws<ArgumentNullException>(() => Dlt645.Write(0xC011, "23:45:30", null, "123456"), "no level");
        }
    }
}
