// Decoding a frame as `dlt645 decode` does: a reply by Protocol2Param on a
// zeroed record, read back field by field into a Reply; a request (direction
// bit clear) laid out from its own bytes as far as they go, and no further.
using System;
using System.Collections.ObjectModel;
using System.Runtime.InteropServices;

namespace Dlt645_1997
{
    internal static unsafe class Replies
    {
        static int F(string name) { return Catalog.Shared.Frame[name]; }

        /// <summary>The record's fields as a Reply, with its kind and summary.</summary>
        internal static Reply Of(Record record, int result, string kind)
        {
            Reply reply = Read(record);
            reply.Result = result;
            reply.Kind = kind;
            reply.Summary = Summaries.Of(reply);
            return reply;
        }

        static Reply Read(Record record)
        {
            ProtocolParam* r = record.Pointer;
            return new Reply {
                wDataId = r->wDataId, cAddress = record.cAddress, cPassword = record.cPassword,
                nErrCode = r->nErrCode, nValue = r->nValue, dValue = r->dValue,
                byDirection = r->byDirection, byAbnormal = r->byAbnormal, byFollowUp = r->byFollowUp,
                byFunction = r->byFunction, nFrameLen = r->nFrameLen,
                byDi1High = r->byDi1High, byDi1Mid = r->byDi1Mid, byDi1Low = r->byDi1Low,
                byDi0High = r->byDi0High, byDi0Low = r->byDi0Low, Message = record.cMessage,
                nYear = r->nYear, nMonth = r->nMonth, nDay = r->nDay, nHour = r->nHour,
                nMinute = r->nMinute, nSecond = r->nSecond, nWeek = r->nWeek, nExtra = r->nExtra,
                byReadFlag = r->byReadFlag, nAltDataId = r->nAltDataId,
                Strings = new ReadOnlyCollection<string>(record.Strings.ToList()),
                DWords = new ReadOnlyCollection<uint>(record.DWords.ToList()),
                Frame = record.Frame(),
            };
        }

        internal static Reply Decode(Record record, byte[] data, bool check)
        {
            if (data == null)
                throw new ArgumentNullException("frame");
            if (data.Length > 2048)
                throw new ArgumentException(data.Length + " bytes, more than the 2048 of cFrame");
            int start = Array.IndexOf(data, (byte)F("start_byte"));
            int control = F("control_position");
            if (start >= 0 && start + control < data.Length && (data[start + control] & F("direction_bit")) == 0)
                return Request(data, start);

            record.Reset();
            ProtocolParam* r = record.Pointer;
            Marshal.Copy(data, 0, (IntPtr)r->cFrame, data.Length);
            r->nFrameLen = data.Length;
            int result = Native.Protocol2Param(r);
            if (result == 1)
                return Of(record, 1, Reply.KindAccepted);
            Reply reply = Read(record);
            reply.Result = result;
            reply.Kind = Summaries.KindOf(result, reply.Frame, reply.nFrameLen);
            reply.Summary = Summaries.Of(reply);
            if (check)
                throw new RefusedException(reply.nErrCode, reply.Message, reply);
            return reply;
        }

        /// <summary>A request: what its bytes say, as far as they go, on a zeroed record.</summary>
        static Reply Request(byte[] data, int start)
        {
            int count = data.Length - start;
            int lengthAt = F("length_position");
            int whole = count > lengthAt ? data[start + lengthAt] + F("overhead") : F("overhead");
            int length = Math.Min(whole, count);
            int control = data[start + F("control_position")];
            int function = control & F("function_mask");
            int di1 = 0, di0 = 0;
            bool identified = function == F("read_data") || function == F("write_data") ||
                              function == F("read_extension");
            if (identified && count > F("di1_position") && data[start + lengthAt] >= 2)
            {
                di1 = (data[start + F("di1_position")] - F("data_offset")) & 0xFF;
                di0 = (data[start + F("di0_position")] - F("data_offset")) & 0xFF;
            }
            int addressBytes = F("address_bytes");
            var address = new System.Text.StringBuilder();
            for (int i = 0; i < addressBytes; ++i)
                address.Append(data[start + addressBytes - i].ToString("X2"));
            var frame = new byte[length];
            Array.Copy(data, start, frame, 0, length);
            var reply = new Reply {
                Kind = Reply.KindRequest, cAddress = address.ToString(),
                wDataId = (ushort)(di1 << 8 | di0),
                byDirection = (byte)(control & F("direction_bit")),
                byAbnormal = (byte)(control & F("abnormal_bit")),
                byFollowUp = (byte)(control & F("follow_up_bit")), byFunction = (byte)function,
                nFrameLen = length, byDi1High = (byte)(di1 & 0xF0), byDi1Mid = (byte)(di1 & 0x0C),
                byDi1Low = (byte)(di1 & 0x03), byDi0High = (byte)(di0 & 0xF0), byDi0Low = (byte)(di0 & 0x0F),
                Frame = frame,
            };
            reply.Summary = Summaries.Of(reply);
            return reply;
        }
    }
}
