// The record as the binding lays it out, against the library's layout; the
// arrays through the exported functions, their GBK bytes and their storage;
// Dispose; records on several threads at once.
using System;
using System.Collections.Generic;
using System.Linq;
using System.Runtime.InteropServices;
using System.Threading;

namespace Dlt645_1997.Tests
{
    public static unsafe class RecordTests
    {
        [Test]
        public static void LayoutAgreesWithTheLibrary()
        {
            int[] own = Layout.Own();
            int[] reported = Layout.Reported();
            Check.Equal(36, reported.Length, "values the library reports");
            Check.Sequence(reported, own, "size and offsets");
            // The fixed offsets of the header's own checks.
            var fixedOffsets = new Dictionary<string, int> {
                { "wDataId", 0 }, { "cAddress", 12 }, { "cPassword", 60 }, { "nErrCode", 76 },
                { "nValue", 80 }, { "dValue", 88 },
            };
            foreach (var field in fixedOffsets)
                Check.Equal(field.Value, own[1 + Array.IndexOf(Layout.FieldNames, field.Key)], field.Key);
            // aString after the fourth reserved region, on a pointer's boundary.
            Check.Equal(IntPtr.Size == 8 ? 104 : 100, own[1 + Array.IndexOf(Layout.FieldNames, "aString")], "aString");
        }

        [Test]
        public static void LayoutDifferencesAreNamed()
        {
            int[] reported = Layout.Reported();
            int[] moved = (int[])reported.Clone();
            moved[1 + Array.IndexOf(Layout.FieldNames, "cAddress")] += 1;
            moved[0] += 8;
            int size = reported[0];
            Check.Sequence(new[] { "size " + (size + 8) + " here, " + size + " in the library",
                                   "cAddress at 13 here, 12 in the library" },
                           Layout.Differences(moved, reported), "a moved field and a larger record");
            Check.Sequence(new[] { "the library knows 35 fields, this binding 34" },
                           Layout.Differences(reported.Take(35).ToArray(), reported), "a field fewer");
            Check.Equal(0, Layout.Differences(reported, reported).Count, "the same layout");
            // A library that lays the record out otherwise is refused with every difference.
            var refused = Check.Throws<LayoutException>(() => Layout.Verify(Layout.Own(), moved), "a moved field");
            Check.Equal("PROTOCOL_PARAM of the dlt645 library differs from this binding's: size " + size +
                        " here, " + (size + 8) + " in the library; cAddress at 12 here, 13 in the library",
                        refused.Message, "the refusal");
            Layout.Verify(Layout.Own(), reported);
        }

        static byte[] Raw(IntPtr text)
        {
            var bytes = new List<byte>();
            for (byte* b = (byte*)text; *b != 0; ++b)
                bytes.Add(*b);
            return bytes.ToArray();
        }

        [Test]
        public static void StringsGoThroughTheLibraryAsGbk()
        {
            using (var record = new Record())
            {
                var strings = record.Strings;
                strings.Add("电能");
                strings.Add("kWh");
                strings.Add("");
                Check.Equal(3, strings.Count, "count");
                Check.Sequence(new[] { "电能", "kWh", "" }, strings.ToList(), "texts");
                // 电 is B5 E7 and 能 C4 DC in GBK, as the library keeps them.
                CStringArray* array = &record.Pointer->aString;
                Check.Equal(3, array->nSize, "nSize");
                Check.Sequence(new byte[] { 0xB5, 0xE7, 0xC4, 0xDC }, Raw(Marshal.ReadIntPtr(array->pData)), "GBK bytes");
                strings[1] = "有功";
                Check.Equal("有功", strings[1], "a text set");
                Check.Throws<ArgumentOutOfRangeException>(() => { string s = strings[3]; }, "index 3");
                Check.Throws<ArgumentOutOfRangeException>(() => strings[-1] = "x", "index -1");
                strings.Clear();
                Check.Equal(0, strings.Count, "count after Clear");
                Check.True(array->pData == IntPtr.Zero && array->nMaxSize == 0, "storage freed by Clear");
            }
        }

        [Test]
        public static void DWordsGoThroughTheLibrary()
        {
            using (var record = new Record())
            {
                var dwords = record.DWords;
                foreach (uint value in new uint[] { 0, 1, 0x12345678, 0xFFFFFFFF })
                    dwords.Add(value);
                Check.Sequence(new uint[] { 0, 1, 0x12345678, 0xFFFFFFFF }, dwords.ToList(), "values");
                CDWordArray* array = &record.Pointer->aDWord;
                Check.Equal(0x12345678u, (uint)Marshal.ReadInt32(array->pData, 8), "pData[2]");
                dwords[0] = 7;
                Check.Equal(7u, dwords[0], "a value set");
                Check.Throws<ArgumentOutOfRangeException>(() => { uint v = dwords[4]; }, "index 4");
                dwords.Clear();
                Check.True(array->pData == IntPtr.Zero && array->nSize == 0, "storage freed by Clear");
            }
        }

        [Test]
        public static void DisposeFreesTheArraysAndEndsTheRecord()
        {
            var record = new Record();
            record.Strings.Add("a");
            record.DWords.Add(1);
            record.Dispose();
            Check.Throws<ObjectDisposedException>(() => { var p = record.Pointer; }, "Pointer after Dispose");
            Check.Throws<ObjectDisposedException>(() => record.Strings.Add("b"), "Strings after Dispose");
            record.Dispose();  // twice is harmless
        }

        [Test]
        public static void OneRecordDecodesReplyAfterReplyKeepingItsStorage()
        {
            // A 901F block reply: five energies as texts, the total first.
            byte[] block = Support.Bytes("68 01 00 00 00 00 00 68 81 14 52 C3 AB 89 67 45 C3 AB 89 67 34 67 45 " +
                                         "AB 89 67 45 38 B3 B6 1A 16");
            using (var record = new Record())
            {
                Reply first = record.Decode(block);
                IntPtr storage = record.Pointer->aString.pData;
                Check.True(first.Strings.Count > 0 && storage != IntPtr.Zero, "the block's texts");
                for (int i = 0; i < 1000; ++i)
                {
                    Reply again = record.Decode(block);
                    Check.Equal(first, again, "decode " + i);
                }
                Check.Equal(storage, record.Pointer->aString.pData, "the same storage after 1000 decodes");
                // A reply without texts empties the list, with the storage kept.
                Reply energy = record.Decode(Support.Bytes("68 01 00 00 00 00 00 68 81 06 43 C3 33 34 45 33 3D 16"));
                Check.Equal(0, energy.Strings.Count, "no texts in a 9010 reply");
            }
        }

        [Test]
        public static void RecordsOnSeveralThreadsAtOnce()
        {
            List<TableFrame> frames = Support.Frames;
            var expected = frames.Select(f => Dlt645.Decode(f.Hex, false)).ToList();
            var failures = new List<string>();
            var threads = Enumerable.Range(0, 4).Select(t => new Thread(() => {
                for (int round = 0; round < 50; ++round)
                    for (int i = 0; i < frames.Count; ++i)
                    {
                        int at = (i + t) % frames.Count;
                        Reply got = Dlt645.Decode(frames[at].Hex, false);
                        if (!got.Equals(expected[at]))
                            lock (failures)
                                failures.Add("thread " + t + ": " + frames[at].Name);
                        byte[] read = Dlt645.Read(0x9010, "1");
                        if (read.Length != 18)
                            lock (failures)
                                failures.Add("thread " + t + ": a read of " + read.Length + " bytes");
                    }
            })).ToList();
            threads.ForEach(thread => thread.Start());
            threads.ForEach(thread => thread.Join());
            Check.Equal("", string.Join("; ", failures.Distinct().ToArray()), "decodes that differed");
        }
    }
}
