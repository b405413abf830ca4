// Helpers of the tests: the frame table, frames worked out from the protocol,
// and a Reply compared key by key with the tool's JSON object.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Text;

namespace Dlt645_1997.Tests
{
    public sealed class TableFrame
    {
        public string Name, Hex;
        public JsonObject Expect;
    }

    public static class Support
    {
        static JsonObject table;

        public static JsonObject Table
        {
            get
            {
                if (table == null)
                {
                    string path = Environment.GetEnvironmentVariable("DLT645_FRAMES");
                    if (string.IsNullOrEmpty(path) || !File.Exists(path))
                        throw new CheckFailed("DLT645_FRAMES names no frame table: " + path);
                    table = (JsonObject)Json.Parse(File.ReadAllText(path, Encoding.UTF8));
                }
                return table;
            }
        }

        public static List<TableFrame> Frames
        {
            get
            {
                return ((List<object>)Table["frames"]).Cast<JsonObject>().Select(frame => new TableFrame {
                    Name = (string)frame["name"], Hex = (string)frame["hex"], Expect = (JsonObject)frame["expect"],
                }).ToList();
            }
        }

        public static byte[] Bytes(string hex)
        {
            return hex.Split(new[] { ' ' }, StringSplitOptions.RemoveEmptyEntries)
                      .Select(word => byte.Parse(word, NumberStyles.HexNumber, CultureInfo.InvariantCulture))
                      .ToArray();
        }

        /// <summary>A meter's reply: 68 A0..A5 68 C L DI0 DI1 DATA CS 16, every data byte (the
        /// identifier included) +33, the sum from the first 68 to the last data byte.</summary>
        public static byte[] ReplyFrame(int identifier, IList<byte> data, byte control = 0x81)
        {
            var body = new List<byte> { (byte)(identifier & 0xFF), (byte)(identifier >> 8) };
            body.AddRange(data);
            var frame = new List<byte> { 0x68, 0x01, 0, 0, 0, 0, 0, 0x68, control, (byte)body.Count };
            frame.AddRange(body.Select(b => (byte)((b + 0x33) & 0xFF)));
            int sum = frame.Sum(b => (int)b);
            frame.Add((byte)(sum & 0xFF));
            frame.Add(0x16);
            return frame.ToArray();
        }

        /// <summary>A field of a Reply as `dlt645 decode --json` shows it: numbers as long
        /// (dValue as double), wDataId as "0xHHHH", the lists as lists.</summary>
        public static object ToolValue(Reply reply, string key)
        {
            switch (key)
            {
                case "result": return (long)reply.Result;
                case "kind": return reply.Kind;
                case "summary": return reply.Summary;
                case "wDataId": return "0x" + reply.wDataId.ToString("X4");
                case "cAddress": return reply.cAddress;
                case "cPassword": return reply.cPassword;
                case "cMessage": return reply.Message;
                case "dValue": return reply.dValue;
                case "aString": return reply.Strings.Cast<object>().ToList();
                case "aDWord": return reply.DWords.Select(v => (object)(long)v).ToList();
            }
            var property = typeof(Reply).GetProperty(key);
            if (property == null)
                throw new CheckFailed("the tool's key " + key + " is no field of Reply");
            return Convert.ToInt64(property.GetValue(reply, null));
        }

        static bool SameValue(object expected, object got)
        {
            var expectedList = expected as List<object>;
            var gotList = got as List<object>;
            if (expectedList != null || gotList != null)
                return expectedList != null && gotList != null && expectedList.Count == gotList.Count &&
                       expectedList.Zip(gotList, SameValue).All(same => same);
            if (got is double)
                return (expected is double || expected is long) && Convert.ToDouble(expected) == (double)got;
            return Equals(expected, got);
        }

        static string Show(object value)
        {
            var list = value as List<object>;
            if (list != null)
                return "[" + string.Join(", ", list.Select(Show).ToArray()) + "]";
            if (value is double)
                return ((double)value).ToString("R", CultureInfo.InvariantCulture);
            return value == null ? "null" : value is string ? "\"" + value + "\"" : value.ToString();
        }

        /// <summary>Every key of the tool's object, field by field.</summary>
        public static void SameAsTool(Reply reply, JsonObject obj, string what)
        {
            foreach (string key in obj.Order)
            {
                if (key == "schema" || key == "line")
                    continue;
                object got = ToolValue(reply, key);
                if (!SameValue(obj[key], got))
                    throw new CheckFailed(what + ": " + key + " is " + Show(got) + ", the tool's " + Show(obj[key]));
            }
        }

        /// <summary>The table's worked-out values of a frame (a real there is a real here).</summary>
        public static void HasExpected(Reply reply, TableFrame frame)
        {
            foreach (string key in frame.Expect.Order)
            {
                if (key == "schema")
                    continue;
                object expected = frame.Expect[key];
                object got = ToolValue(reply, key);
                if (expected is double)
                    got = Math.Round((double)got, 6);
                if (!SameValue(expected, got))
                    throw new CheckFailed(frame.Name + ": " + key + " is " + Show(got) + ", the table's " +
                                          Show(expected));
            }
        }
    }
}
