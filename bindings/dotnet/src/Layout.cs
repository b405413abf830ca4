// The record layout check: the size and the field offsets of ProtocolParam as
// this run time lays it out, against those the library reports through
// dlt645_record_layout (its size, then every field's offset in record order,
// the reserved regions included). Any difference fails before a record is
// passed to the library.
using System;
using System.Collections.Generic;

namespace Dlt645_1997
{
    public static unsafe class Layout
    {
        /// <summary>The record's fields in record order, as the library counts them.</summary>
        public static readonly string[] FieldNames = {
            "wDataId", "byReserved1", "cAddress", "byReserved2", "cPassword", "nErrCode", "nValue",
            "byReserved3", "dValue", "byReserved4", "aString", "aDWord", "byDirection", "byAbnormal",
            "byFollowUp", "byFunction", "nFrameLen", "byDi1High", "byDi1Mid", "byDi1Low", "byDi0High",
            "byDi0Low", "cFrame", "cMessage", "nYear", "nMonth", "nDay", "nHour", "nMinute", "nSecond",
            "nWeek", "nExtra", "byReserved5", "byReadFlag", "nAltDataId",
        };

        /// <summary>[size, offset of each field of FieldNames], as this run time lays the record out.</summary>
        public static int[] Own()
        {
            ProtocolParam probe;
            ProtocolParam* r = &probe;
            byte* b = (byte*)r;
            return new int[] {
                sizeof(ProtocolParam),
                (int)((byte*)&r->wDataId - b), (int)(r->byReserved1 - b), (int)(r->cAddress - b),
                (int)(r->byReserved2 - b), (int)(r->cPassword - b), (int)((byte*)&r->nErrCode - b),
                (int)((byte*)&r->nValue - b), (int)(r->byReserved3 - b), (int)((byte*)&r->dValue - b),
                (int)(r->byReserved4 - b), (int)((byte*)&r->aString - b), (int)((byte*)&r->aDWord - b),
                (int)(&r->byDirection - b), (int)(&r->byAbnormal - b), (int)(&r->byFollowUp - b),
                (int)(&r->byFunction - b), (int)((byte*)&r->nFrameLen - b), (int)(&r->byDi1High - b),
                (int)(&r->byDi1Mid - b), (int)(&r->byDi1Low - b), (int)(&r->byDi0High - b),
                (int)(&r->byDi0Low - b), (int)(r->cFrame - b), (int)(r->cMessage - b),
                (int)((byte*)&r->nYear - b), (int)((byte*)&r->nMonth - b), (int)((byte*)&r->nDay - b),
                (int)((byte*)&r->nHour - b), (int)((byte*)&r->nMinute - b), (int)((byte*)&r->nSecond - b),
                (int)((byte*)&r->nWeek - b), (int)((byte*)&r->nExtra - b), (int)(r->byReserved5 - b),
                (int)(&r->byReadFlag - b), (int)((byte*)&r->nAltDataId - b),
            };
        }

        /// <summary>What the library says: it returns how many values it knows.</summary>
        public static int[] Reported()
        {
            int known = Native.dlt645_record_layout(null, 0);
            if (known <= 0)
                return new int[0];
            var values = new int[known];
            fixed (int* p = values)
                Native.dlt645_record_layout(p, known);
            return values;
        }

        /// <summary>Each way the two layouts differ; empty when they agree.</summary>
        public static List<string> Differences(int[] own, int[] reported)
        {
            var found = new List<string>();
            if (own.Length != reported.Length)
                found.Add("the library knows " + (reported.Length - 1) + " fields, this binding " +
                          (own.Length - 1));
            for (int i = 0; i < Math.Min(own.Length, reported.Length); ++i)
            {
                if (own[i] == reported[i])
                    continue;
                string what = i == 0 ? "size" : FieldNames[i - 1] + " at";
                found.Add(what + " " + own[i] + " here, " + reported[i] + " in the library");
            }
            return found;
        }

        /// <summary>Throws LayoutException naming every difference of the two layouts.</summary>
        internal static void Verify(int[] own, int[] reported)
        {
            List<string> found = Differences(own, reported);
            if (found.Count > 0)
                throw new LayoutException("PROTOCOL_PARAM of the dlt645 library differs from this " +
                                          "binding's: " + string.Join("; ", found.ToArray()));
        }

        static bool checkedOnce;
        static readonly object gate = new object();

        /// <summary>Throws LayoutException unless the layouts agree; runs once per process.</summary>
        public static void Check()
        {
            lock (gate)
            {
                if (checkedOnce)
                    return;
                int[] reported;
                try
                {
                    Native.Prepare();
                    reported = Reported();
                }
                catch (DllNotFoundException error)
                {
                    throw new LayoutException("the dlt645 library cannot be loaded: " + error.Message);
                }
                catch (EntryPointNotFoundException)
                {
                    throw new LayoutException("the dlt645 library has no dlt645_record_layout: a library " +
                                              "older than this binding");
                }
                Verify(Own(), reported);
                checkedOnce = true;
            }
        }
    }
}
