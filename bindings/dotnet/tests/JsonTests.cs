// The binding's JSON reader on texts written by hand: every kind of value,
// escapes, the key order, and text that is no JSON.
using System;
using System.Collections.Generic;

namespace Dlt645_1997.Tests
{
    public static class JsonTests
    {
        [Test]
        public static void ValuesOfEveryKind()
        {
            var obj = (JsonObject)Json.Parse(
                " {\"b\": [1, -2, 3.5, 1e3, true, false, null], \"a\": \"x\\\"\\\\\\/\\n\\u7535\", \"c\": {}} ");
            Check.Sequence(new[] { "b", "a", "c" }, obj.Order, "keys in the text's order");
            var list = (List<object>)obj["b"];
            Check.Sequence(new object[] { 1L, -2L, 3.5, 1000.0, true, false, null }, list, "array");
            Check.Equal("x\"\\/\n电", (string)obj["a"], "escapes");
            Check.Equal(0, ((JsonObject)obj["c"]).Count, "empty object");
            Check.Equal(2.0, (double)Json.Parse("2.0"), "a real with a zero fraction stays a real");
            Check.Equal("😀", (string)Json.Parse("\"\\ud83d\\ude00\""), "a surrogate pair");
        }

        [Test]
        public static void TextThatIsNoJsonIsRefused()
        {
            foreach (string text in new[] { "", "{", "[1,]", "{\"a\" 1}", "\"open", "tru", "1 2", "-", "\"\\q\"" })
                Check.Throws<FormatException>(() => Json.Parse(text), "'" + text + "'");
        }
    }
}

namespace Dlt645_1997.Tests
{
    public static class RealTextTests
    {
        // A real the summary cannot read as a reading is written as %f writes it: the exact
        // binary value to six decimals.
        [Test]
        public static void SixDecimalsOfTheExactValue()
        {
            var cases = new[] {  // value, text
                System.Tuple.Create(0.0, "0.000000"),
                System.Tuple.Create(-1.5, "-1.500000"),
                System.Tuple.Create(0.1, "0.100000"),
                // 2^60 = 1152921504606846976, more digits than "F6" or "R" write.
                System.Tuple.Create(1152921504606846976.0, "1152921504606846976.000000"),
                // 2^-21 = 0.000000476837158203125 rounds down, 2^-20 = 0.00000095367431640625 up.
                System.Tuple.Create(1.0 / 2097152, "0.000000"),
                System.Tuple.Create(1.0 / 1048576, "0.000001"),
                // 2^-1 + 2^-23 = 0.5000001192092896...: the seventh decimal rounds it down.
                System.Tuple.Create(0.5 + 1.0 / 8388608, "0.500000"),
            };
            foreach (var c in cases)
                Check.Equal(c.Item2, Summaries.FixedSix(c.Item1), c.Item1.ToString("R"));
        }
    }
}
