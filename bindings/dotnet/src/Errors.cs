// The binding's exceptions: a refusal of the codec carries its code, its text
// and the record as a Reply; a library whose record differs from this
// binding's is a LayoutException before any record reaches it.
using System;

namespace Dlt645_1997
{
    /// <summary>Every exception this binding throws of its own.</summary>
    public class Dlt645Exception : Exception
    {
        public Dlt645Exception(string message) : base(message) { }
    }

    /// <summary>The codec refused a request or a reply, or the meter said no.</summary>
    public sealed class RefusedException : Dlt645Exception
    {
        /// <summary>The request entry refused the record before any byte (nErrCode).</summary>
        public const int EntryRefused = -7;
        /// <summary>The codec refused the frame or the value (nErrCode).</summary>
        public const int CodecRefused = -77;

        /// <summary>nErrCode, -7 or -77.</summary>
        public int Code { get; private set; }
        /// <summary>cMessage, decoded from GBK.</summary>
        public string Text { get; private set; }
        /// <summary>The record as the codec left it.</summary>
        public Reply Reply { get; private set; }

        public RefusedException(int code, string text, Reply reply)
            : base("error " + code + ": " + text)
        {
            Code = code;
            Text = text;
            Reply = reply;
        }
    }

    /// <summary>The binding's PROTOCOL_PARAM differs from the library's.</summary>
    public sealed class LayoutException : Dlt645Exception
    {
        public LayoutException(string message) : base(message) { }
    }
}
