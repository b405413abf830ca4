// The frame table of the tool's tests decoded by Dlt645.Decode and compared
// field by field with `dlt645 decode --json` on the same frames, and with the
// values the table itself works out; then the capture forms people paste, and
// replies of every item layout and block the catalogue names.
using System;
using System.Collections.Generic;
using System.Linq;

namespace Dlt645_1997.Tests
{
    public static class FrameTests
    {
        [Test]
        public static void TableFramesMatchTheToolFieldByField()
        {
            List<TableFrame> frames = Support.Frames;
            Check.Equal(17, frames.Count, "frames in the table");
            List<JsonObject> objects = Tool.DecodeLines(frames.Select(f => f.Hex).ToList());
            var keys = ((List<object>)Support.Table["keys"]).Cast<string>().ToList();
            for (int i = 0; i < frames.Count; ++i)
            {
                // The tool's object has every key of the table, so none goes uncompared.
                Check.Sequence(keys, objects[i].Order, frames[i].Name + " keys");
                Reply reply = Dlt645.Decode(frames[i].Hex, false);
                Support.SameAsTool(reply, objects[i], frames[i].Name);
                Check.Equal(reply, Dlt645.Decode(Support.Bytes(frames[i].Hex), false), frames[i].Name + " as bytes");
            }
        }

        [Test]
        public static void TableFramesHaveTheWorkedOutValues()
        {
            foreach (TableFrame frame in Support.Frames)
            {
                Support.HasExpected(Dlt645.Decode(frame.Hex, false), frame);
            }
        }

        [Test]
        public static void RefusedAndMeterErrorFramesThrowUnlessAskedNotTo()
        {
            foreach (TableFrame frame in Support.Frames)
            {
                string kind = (string)frame.Expect["kind"];
                if (kind == Reply.KindAccepted || kind == Reply.KindRequest)
                {
                    Check.Equal(kind, Dlt645.Decode(frame.Hex).Kind, frame.Name);
                    continue;
                }
                var refused = Check.Throws<RefusedException>(() => Dlt645.Decode(frame.Hex), frame.Name);
                Check.Equal(Dlt645.Decode(frame.Hex, false), refused.Reply, frame.Name + " reply");
                Check.Equal(refused.Reply.nErrCode, refused.Code, frame.Name + " code");
                Check.Equal(refused.Reply.Message, refused.Text, frame.Name + " text");
                Check.Equal("error " + refused.Code + ": " + refused.Text, refused.Message, frame.Name + " message");
                Check.Equal(kind, refused.Reply.Kind, frame.Name + " kind");
            }
            // The reason the tool's own check expects for a wrong sum.
            var sum = Check.Throws<RefusedException>(
                () => Dlt645.Decode("68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 3E 16"), "wrong sum");
            Check.Equal(RefusedException.CodecRefused, sum.Code, "wrong sum code");
            Check.Equal("校验码不对！？", sum.Text, "wrong sum text");
        }

        // Each frame as people paste it from captures, in the tool's own forms.
        static readonly KeyValuePair<string, Func<string[], string>>[] Pasted = {
            Form("0x", w => string.Join(" ", w.Select(b => "0x" + b).ToArray())),
            Form("commas", w => string.Join(",", w)),
            Form("dashes", w => string.Join("-", w)),
            Form("bracketed time, RX", w => "[2026-12-25 10:00:00.123] RX: " + string.Join(" ", w)),
            Form("date and time, rx", w => "2026-12-25 10:00:00.123 rx: " + string.Join(" ", w)),
            Form("date T time", w => "2026-12-25T10:00:00 " + string.Join(" ", w)),
            Form("time of day, RX", w => "10:00:00.5 RX:" + string.Join(" ", w)),
            Form("time of day", w => "10:00:00 " + string.Join(",", w)),
            Form("one word", w => string.Concat(w)),
            Form("digits split by blanks", w => string.Join(" ", w).Substring(0, 4) + " " + string.Join(" ", w).Substring(4)),
            Form("note after the bytes", w => string.Join(" ", w) + " # from the meter"),
        };

        static KeyValuePair<string, Func<string[], string>> Form(string name, Func<string[], string> paste)
        {
            return new KeyValuePair<string, Func<string[], string>>(name, paste);
        }

        [Test]
        public static void PastedFormsDecodeAsThePlainFrame()
        {
            List<TableFrame> frames = Support.Frames;
            foreach (var form in Pasted)
            {
                List<string> pasted = frames.Select(f => form.Value(f.Hex.Split(' '))).ToList();
                List<JsonObject> objects = Tool.DecodeLines(pasted);
                for (int i = 0; i < frames.Count; ++i)
                {
                    Reply plain = Dlt645.Decode(frames[i].Hex, false);
                    Check.Equal(plain, Dlt645.Decode(pasted[i], false), form.Key + " " + frames[i].Name);
                    Support.SameAsTool(plain, objects[i], form.Key + " " + frames[i].Name);
                }
            }
        }

        [Test]
        public static void TaggedLinesAreToldApartByTheDirectionBit()
        {
            // A host's TX request and RX reply, a simulator's RX request with its password
            // masked and a note after it, and its TX reply.
            var frames = Support.Frames.ToDictionary(f => f.Name, f => f.Hex);
            var lines = new List<string> {
                "10:00:00 TX: " + frames["ReadRequest9010"], "10:00:01 RX: " + frames["Energy9010"],
                "10:00:02 RX: 68 01 00 00 00 00 00 68 04 09 44 F3 ** ** ** ** 63 78 56 8A 16 # write",
                "10:00:03 TX: " + frames["WriteConfirmed"] + " # reply",
            };
            var kinds = new[] { "request", "accepted", "request", "accepted" };
            List<JsonObject> objects = Tool.DecodeLines(lines);
            for (int i = 0; i < lines.Count; ++i)
            {
                Reply reply = Dlt645.Decode(lines[i]);
                Check.Equal(kinds[i], reply.Kind, lines[i]);
                Support.SameAsTool(reply, objects[i], lines[i]);
            }
        }

        [Test]
        public static void TextThatIsNoFrameIsRefusedWithTheToolsReason()
        {
            var cases = new[] {  // text, reason
                new[] { "68 0", "odd number of hexadecimal digits" },
                new[] { "", "no hexadecimal digits" },
                new[] { "68 G1", "'G' is not a hexadecimal digit" },
                new[] { "68 \u0001", "'\\x01' is not a hexadecimal digit" },
                new[] { "68 电", "'电' is not a hexadecimal digit" },
            };
            foreach (string[] c in cases)
            {
                var error = Check.Throws<FormatException>(() => Dlt645.Decode(c[0]), "text '" + c[0] + "'");
                Check.Equal(c[1], error.Message, "reason for '" + c[0] + "'");
                ToolRun run = Tool.Run(new[] { "decode", c[0] }, "");
                Check.True(run.Err.Contains(c[1]), "the tool's reason for '" + c[0] + "': " + run.Err);
            }
        }

        /// <summary>A reply for the first identifier of each catalogue row that a reply
        /// carries, with 1 to 40 data bytes of two patterns (BCD digits of every value, and
        /// small values that read as months, days and times): the codec accepts the lengths
        /// its rows take and refuses the others, and every one is compared with the tool.</summary>
        [Test]
        public static void EveryLayoutAndBlockMatchesTheTool()
        {
            Catalog catalog = Catalog.Shared;
            var firstOf = new Dictionary<CatalogRow, int>();
            for (int identifier = 0; identifier <= 0xFFFF; ++identifier)
            {
                CatalogRow row = catalog.Find(identifier);
                if (row != null && row.Reply != "none" && !firstOf.ContainsKey(row))
                    firstOf[row] = identifier;
            }
            var patterns = new[] {
                new byte[] { 0x12, 0x34, 0x56, 0x78, 0x90, 0x21, 0x43, 0x65 },
                new byte[] { 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08 },
            };
            var frames = new List<byte[]>();
            foreach (int identifier in firstOf.Values.OrderBy(i => i))
                foreach (byte[] pattern in patterns)
                    for (int length = 1; length <= 40; ++length)
                        frames.Add(Support.ReplyFrame(identifier,
                                                      Enumerable.Range(0, length).Select(i => pattern[i % 8]).ToList()));
            List<JsonObject> objects = Tool.DecodeLines(
                frames.Select(f => BitConverter.ToString(f).Replace('-', ' ')).ToList());
            var reached = new HashSet<string>();
            for (int i = 0; i < frames.Count; ++i)
            {
                Reply reply = Dlt645.Decode(frames[i], false);
                Support.SameAsTool(reply, objects[i], BitConverter.ToString(frames[i]));
                if (reply.Accepted)
                {
                    CatalogRow row = catalog.Find(reply.wDataId);
                    ItemRow item = catalog.Item(reply.wDataId);
                    reached.Add(row.Reply == "block" ? "block" : item != null ? item.LayoutName : "none");
                }
            }
            var every = new HashSet<string>(catalog.ItemRows.Select(r => r.LayoutName)) { "block" };
            every.ExceptWith(reached);
            Check.Equal("", string.Join(", ", every.ToArray()), "layouts no accepted reply of the sweep reached");
        }
    }
}
