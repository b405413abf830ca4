// A decoded frame as a .NET value: every record field under its record name
// (the lists as Strings and DWords, the GBK text cMessage as Message), the
// kind of answer and the summary line, as `dlt645 decode --json` gives them.
using System;
using System.Collections.Generic;
using System.Collections.ObjectModel;
using System.Linq;

namespace Dlt645_1997
{
    public sealed class Reply : IEquatable<Reply>
    {
        /// <summary>A reply that passed every check.</summary>
        public const string KindAccepted = "accepted";
        /// <summary>The meter's error reply, or its refusal of a new rate.</summary>
        public const string KindMeterError = "meter-error";
        /// <summary>A request (direction bit clear), laid out and not decoded.</summary>
        public const string KindRequest = "request";
        /// <summary>A frame the codec refused.</summary>
        public const string KindRefused = "refused";

        /// <summary>Protocol2Param's result (0 for a request).</summary>
        public int Result { get; internal set; }
        /// <summary>"accepted", "meter-error", "request" or "refused".</summary>
        public string Kind { get; internal set; }
        /// <summary>The one line a person reads, as the tool prints it.</summary>
        public string Summary { get; internal set; }
        public bool Accepted { get { return Kind == KindAccepted; } }

        public ushort wDataId { get; internal set; }
        public string cAddress { get; internal set; }
        public string cPassword { get; internal set; }
        public int nErrCode { get; internal set; }
        public int nValue { get; internal set; }
        public double dValue { get; internal set; }
        public byte byDirection { get; internal set; }
        public byte byAbnormal { get; internal set; }
        public byte byFollowUp { get; internal set; }
        public byte byFunction { get; internal set; }
        public int nFrameLen { get; internal set; }
        public byte byDi1High { get; internal set; }
        public byte byDi1Mid { get; internal set; }
        public byte byDi1Low { get; internal set; }
        public byte byDi0High { get; internal set; }
        public byte byDi0Low { get; internal set; }
        /// <summary>cMessage, decoded from GBK.</summary>
        public string Message { get; internal set; }
        public int nYear { get; internal set; }
        public int nMonth { get; internal set; }
        public int nDay { get; internal set; }
        public int nHour { get; internal set; }
        public int nMinute { get; internal set; }
        public int nSecond { get; internal set; }
        public int nWeek { get; internal set; }
        public int nExtra { get; internal set; }
        public byte byReadFlag { get; internal set; }
        public int nAltDataId { get; internal set; }
        /// <summary>aString, decoded from GBK.</summary>
        public ReadOnlyCollection<string> Strings { get; internal set; }
        /// <summary>aDWord.</summary>
        public ReadOnlyCollection<uint> DWords { get; internal set; }
        /// <summary>The nFrameLen bytes of cFrame.</summary>
        public byte[] Frame { get; internal set; }

        internal Reply()
        {
            Kind = KindRefused;
            Summary = cAddress = cPassword = Message = "";
            Strings = new ReadOnlyCollection<string>(new string[0]);
            DWords = new ReadOnlyCollection<uint>(new uint[0]);
            Frame = new byte[0];
        }

        public bool Equals(Reply other)
        {
            return other != null && Result == other.Result && Kind == other.Kind && Summary == other.Summary &&
                   wDataId == other.wDataId && cAddress == other.cAddress && cPassword == other.cPassword &&
                   nErrCode == other.nErrCode && nValue == other.nValue && dValue.Equals(other.dValue) &&
                   byDirection == other.byDirection && byAbnormal == other.byAbnormal &&
                   byFollowUp == other.byFollowUp && byFunction == other.byFunction &&
                   nFrameLen == other.nFrameLen && byDi1High == other.byDi1High && byDi1Mid == other.byDi1Mid &&
                   byDi1Low == other.byDi1Low && byDi0High == other.byDi0High && byDi0Low == other.byDi0Low &&
                   Message == other.Message && nYear == other.nYear && nMonth == other.nMonth &&
                   nDay == other.nDay && nHour == other.nHour && nMinute == other.nMinute &&
                   nSecond == other.nSecond && nWeek == other.nWeek && nExtra == other.nExtra &&
                   byReadFlag == other.byReadFlag && nAltDataId == other.nAltDataId &&
                   Strings.SequenceEqual(other.Strings) && DWords.SequenceEqual(other.DWords) &&
                   Frame.SequenceEqual(other.Frame);
        }

        public override bool Equals(object other) { return Equals(other as Reply); }

        public override int GetHashCode() { return (Summary ?? "").GetHashCode() ^ nFrameLen; }

        public override string ToString() { return Kind + ": " + Summary; }
    }
}
