// Requests through the binding: read frames against bytes worked out by hand
// and against the tool; records filled field by field; refusals of the
// library with code and text; arguments refused before the library.
using System;
using System.Linq;

namespace Dlt645_1997.Tests
{
    public static class RequestTests
    {
        [Test]
        public static void ReadsMatchHandWorkedBytes()
        {
            // FE FE FE FE, 68 A0..A5 (lowest byte first) 68, C L, DI0 DI1 each +33, the sum
            // from the first 68 to the last data byte, 16.
            var cases = new[] {  // identifier, address, confirm, expected frame
                // 68+01+68+01+02+43+C3 = 1DA
                Row(0x9010, "1", false, "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 43 C3 DA 16"),
                // No address: AAAAAAAAAAAA. 68+6xAA+68+01+02+43+F3 = 605
                Row(0xC010, null, false, "FE FE FE FE 68 AA AA AA AA AA AA 68 01 02 43 F3 05 16"),
                // 68+01+68+01+02+44+E9 = 201
                Row(0xB611, "000000000001", false, "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 44 E9 01 16"),
                // 12 90 78 56 34 12 sum to 1B6; 68+1B6+68+01+02+43+C3 = 38F
                Row(0x9010, "123456789012", false, "FE FE FE FE 68 12 90 78 56 34 12 68 01 02 43 C3 8F 16"),
                // Classes E0..E2 go with control code 9. 68+01+68+09+02+43+13 = 132
                Row(0xE010, "1", false, "FE FE FE FE 68 01 00 00 00 00 00 68 09 02 43 13 32 16"),
                // A whole-block energy read, confirmed. 68+01+68+01+02+52+C3 = 1E9
                Row(0x901F, "1", true, "FE FE FE FE 68 01 00 00 00 00 00 68 01 02 52 C3 E9 16"),
            };
            foreach (var c in cases)
            {
                string what = "read " + c.Item1.ToString("X4") + " to " + (c.Item2 ?? "every meter");
                byte[] expected = Support.Bytes(c.Item4);
                Check.Sequence(expected, Dlt645.Read(c.Item1, c.Item2, c.Item3), what);
                Check.Sequence(expected, Dlt645.Read("0x" + c.Item1.ToString("x4"), c.Item2, c.Item3), what + " as text");
                var arguments = new[] { "read", c.Item1.ToString("X4") }.ToList();
                if (c.Item2 != null)
                    arguments.AddRange(new[] { "--addr", c.Item2 });
                if (c.Item3)
                    arguments.Add("--confirm-block");
                Check.Sequence(Tool.Frame(arguments.ToArray()), expected, what + " by the tool");
            }
        }

        static Tuple<int, string, bool, string> Row(int identifier, string address, bool confirm, string frame)
        {
            return Tuple.Create(identifier, address, confirm, frame);
        }

        [Test]
        public static void RecordsFilledFieldByFieldMatchTheTool()
        {
            byte[] frame = Dlt645.Request(r => {
                r.wDataId = 0x9010;
                r.cAddress = "000000000001";
                r.byReadFlag = 1;
            });
            Check.Sequence(Tool.Frame("encode", "wDataId=0x9010", "cAddress=000000000001", "byReadFlag=1"),
                           frame, "read 9010");
            // Change the rate to 1200 bit/s: a rate code from nValue.
            frame = Dlt645.Request(r => {
                r.wDataId = (ushort)Catalog.Shared.Identifiers["change_rate"];
                r.cAddress = "1";
                r.nValue = 1200;
            });
            Check.Sequence(Tool.Frame("set-rate", "1200", "--addr", "1"), frame, "set-rate 1200");
        }

        [Test]
        public static void RefusalsCarryTheLibrarysCodeAndText()
        {
            var cases = new[] {  // what, fill, tool arguments
                Tuple.Create("an address of no hexadecimal digits",
                             (Action<Record>)(r => { r.wDataId = 0x9010; r.cAddress = "XYZ"; r.byReadFlag = 1; }),
                             new[] { "encode", "wDataId=0x9010", "cAddress=XYZ", "byReadFlag=1" }),
                Tuple.Create("a block energy read not confirmed",
                             (Action<Record>)(r => { r.wDataId = 0x901F; r.cAddress = "1"; r.byReadFlag = 1; }),
                             new[] { "encode", "wDataId=0x901F", "cAddress=1", "byReadFlag=1" }),
                Tuple.Create("a write without a password",
                             (Action<Record>)(r => { r.wDataId = 0x9010; r.byReadFlag = 0; }),
                             new[] { "encode", "wDataId=0x9010", "byReadFlag=0" }),
            };
            foreach (var c in cases)
            {
                var refused = Check.Throws<RefusedException>(() => Dlt645.Request(c.Item2), c.Item1);
                ToolRun run = Tool.Run(c.Item3, "");
                Check.Equal(1, run.Status, c.Item1 + ": the tool's status");
                Check.Equal(run.Err, refused.Message + "\n", c.Item1 + ": the tool's refusal");
                Check.Equal(refused.Reply.nErrCode, refused.Code, c.Item1 + ": code");
                Check.Equal(Reply.KindRefused, refused.Reply.Kind, c.Item1 + ": kind");
                Check.Equal("refused: " + refused.Text, refused.Reply.Summary, c.Item1 + ": summary");
            }
            var unconfirmed = Check.Throws<RefusedException>(() => Dlt645.Read(0x901F, "1"), "901F unconfirmed");
            Check.Equal(RefusedException.EntryRefused, unconfirmed.Code, "901F unconfirmed: the entry refuses it");
        }

        [Test]
        public static void ArgumentsAreRefusedBeforeTheLibrary()
        {
            var cases = new[] {  // what, call, reason
                Tuple.Create("five digits", (Action)(() => Dlt645.Read("90101")),
                             "identifier '90101': not a data identifier (one to four hexadecimal digits, DI1 DI0, e.g. 9010)"),
                Tuple.Create("no digits", (Action)(() => Dlt645.Read("0x")),
                             "identifier '0x': not a data identifier (one to four hexadecimal digits, DI1 DI0, e.g. 9010)"),
                Tuple.Create("a letter past F", (Action)(() => Dlt645.Read(0x9010, "G1")),
                             "address 'G1': not a meter address (one to twelve hexadecimal digits)"),
                Tuple.Create("thirteen digits", (Action)(() => Dlt645.Read(0x9010, "1234567890123")),
                             "address '1234567890123': 13 digits, more than the 12 of a meter address"),
                Tuple.Create("an address longer than cAddress",
                             (Action)(() => Dlt645.Request(r => r.cAddress = new string('1', 33))),
                             "cAddress: 33 bytes in GBK, longer than the 32 bytes of the field"),
                // Nine characters of two GBK bytes each: 18 bytes.
                Tuple.Create("a password longer than cPassword",
                             (Action)(() => Dlt645.Request(r => r.cPassword = "电电电电电电电电电")),
                             "cPassword: 18 bytes in GBK, longer than the 16 bytes of the field"),
                Tuple.Create("a character GBK lacks",
                             (Action)(() => Dlt645.Request(r => r.cAddress = "\u0E01")),  // Thai ko kai
                             "cAddress: '\u0E01' has no GBK encoding"),
                Tuple.Create("a NUL inside", (Action)(() => Dlt645.Request(r => r.cAddress = "1\u00002")),
                             "cAddress: a text holds no NUL character"),
            };
            foreach (var c in cases)
            {
                var error = Check.Throws<ArgumentException>(c.Item2, c.Item1);
                Check.Equal(c.Item3, error.Message, c.Item1);
            }
            Check.Throws<ArgumentOutOfRangeException>(() => Dlt645.Read(0x10000), "identifier 0x10000");
            Check.Throws<ArgumentOutOfRangeException>(() => Dlt645.Read(-1), "identifier -1");
        }
    }
}
