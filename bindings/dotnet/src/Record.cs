// One PROTOCOL_PARAM in unmanaged memory that does not move, so the library's
// array storage inside it stays valid from call to call. Dispose (or the
// finaliser) frees the arrays with dlt645_record_clear, then the record.
using System;
using System.Collections.Generic;
using System.Runtime.InteropServices;

namespace Dlt645_1997
{
    public sealed unsafe class Record : IDisposable
    {
        ProtocolParam* record;

        public Record()
        {
            Layout.Check();
            record = (ProtocolParam*)Marshal.AllocHGlobal(sizeof(ProtocolParam));
            Zero((byte*)record, sizeof(ProtocolParam));
        }

        ~Record()
        {
            Release();
        }

        public void Dispose()
        {
            Release();
            GC.SuppressFinalize(this);
        }

        void Release()
        {
            if (record == null)
                return;
            Native.dlt645_record_clear(record);
            Marshal.FreeHGlobal((IntPtr)record);
            record = null;
        }

        /// <summary>The record itself, for fields this class has no property for. Valid
        /// until Dispose; the arrays must be changed through Strings and DWords only.</summary>
        public ProtocolParam* Pointer
        {
            get
            {
                if (record == null)
                    throw new ObjectDisposedException("Record");
                return record;
            }
        }

        static void Zero(byte* at, int count)
        {
            for (int i = 0; i < count; ++i)
                at[i] = 0;
        }

        /// <summary>Every field zero as a new record, but the arrays keep their storage
        /// (emptied by their counts only), so that a record used call after call
        /// stops allocating.</summary>
        public void Reset()
        {
            ProtocolParam* r = Pointer;
            byte* b = (byte*)r;
            int arraysBegin = (int)((byte*)&r->aString - b);
            int arraysEnd = (int)((byte*)&r->aDWord - b) + sizeof(CDWordArray);
            Zero(b, arraysBegin);
            r->aString.nSize = 0;
            r->aDWord.nSize = 0;
            Zero(b + arraysEnd, sizeof(ProtocolParam) - arraysEnd);
        }

        // --- The fields a request fills ------------------------------------------------

        public ushort wDataId { get { return Pointer->wDataId; } set { Pointer->wDataId = value; } }
        public byte byReadFlag { get { return Pointer->byReadFlag; } set { Pointer->byReadFlag = value; } }
        public int nAltDataId { get { return Pointer->nAltDataId; } set { Pointer->nAltDataId = value; } }
        public int nValue { get { return Pointer->nValue; } set { Pointer->nValue = value; } }
        public double dValue { get { return Pointer->dValue; } set { Pointer->dValue = value; } }
        public int nErrCode { get { return Pointer->nErrCode; } }
        public int nYear { get { return Pointer->nYear; } set { Pointer->nYear = value; } }
        public int nMonth { get { return Pointer->nMonth; } set { Pointer->nMonth = value; } }
        public int nDay { get { return Pointer->nDay; } set { Pointer->nDay = value; } }
        public int nHour { get { return Pointer->nHour; } set { Pointer->nHour = value; } }
        public int nMinute { get { return Pointer->nMinute; } set { Pointer->nMinute = value; } }
        public int nSecond { get { return Pointer->nSecond; } set { Pointer->nSecond = value; } }
        public int nWeek { get { return Pointer->nWeek; } set { Pointer->nWeek = value; } }
        public int nExtra { get { return Pointer->nExtra; } set { Pointer->nExtra = value; } }

        /// <summary>cAddress: up to 32 bytes of text (the codec takes 1 to 12 hexadecimal digits).</summary>
        public string cAddress
        {
            get { return Gbk.Text(Pointer->cAddress, 32); }
            set { Store(Pointer->cAddress, 32, value, "cAddress"); }
        }

        /// <summary>cPassword: up to 16 bytes, the level and password as hexadecimal text.</summary>
        public string cPassword
        {
            get { return Gbk.Text(Pointer->cPassword, 16); }
            set { Store(Pointer->cPassword, 16, value, "cPassword"); }
        }

        /// <summary>cMessage: the codec's GBK text after a call; before a write of C032..C034,
        /// the digits written.</summary>
        public string cMessage
        {
            get { return Gbk.Text(Pointer->cMessage, 256); }
            set { Store(Pointer->cMessage, 256, value, "cMessage"); }
        }

        static void Store(byte* field, int size, string text, string what)
        {
            byte[] data = Gbk.Terminated(text, what);
            int length = data.Length - 1;
            if (length > size)
                throw new ArgumentException(what + ": " + length + " bytes in GBK, longer than the " +
                                            size + " bytes of the field");
            // A text that fills the field carries no NUL: the codec reads it bounded.
            for (int i = 0; i < size; ++i)
                field[i] = i < length ? data[i] : (byte)0;
        }

        /// <summary>aString through dlt645_strings_*.</summary>
        public StringList Strings { get { return new StringList(this); } }
        /// <summary>aDWord through dlt645_dwords_*.</summary>
        public DWordList DWords { get { return new DWordList(this); } }

        /// <summary>The nFrameLen bytes of cFrame (bounded by its 2048).</summary>
        public byte[] Frame()
        {
            ProtocolParam* r = Pointer;
            int length = Math.Min(Math.Max(r->nFrameLen, 0), 2048);
            var frame = new byte[length];
            Marshal.Copy((IntPtr)r->cFrame, frame, 0, length);
            return frame;
        }

        /// <summary>Param2Protocol on this record: the frame, wake-up bytes included;
        /// a refusal throws RefusedException.</summary>
        public byte[] Encode()
        {
            int result = Native.Param2Protocol(Pointer);
            if (result != 1)
            {
                Reply refused = Replies.Of(this, result, "refused");
                throw new RefusedException(refused.nErrCode, refused.Message, refused);
            }
            return Frame();
        }

        /// <summary>Protocol2Param on this record, as the tool decodes: see Dlt645.Decode.</summary>
        public Reply Decode(byte[] frame, bool check = true)
        {
            return Replies.Decode(this, frame, check);
        }

        internal CStringArray* StringArray { get { return &Pointer->aString; } }
        internal CDWordArray* DWordArray { get { return &Pointer->aDWord; } }
    }

    /// <summary>The record's aString: texts the library owns, read and changed through
    /// the exported functions only.</summary>
    public sealed unsafe class StringList
    {
        readonly Record owner;

        internal StringList(Record owner) { this.owner = owner; }

        public int Count { get { return Native.dlt645_strings_size(owner.StringArray); } }

        public string this[int index]
        {
            get
            {
                CheckIndex(index);
                return Gbk.Text(Native.dlt645_strings_get(owner.StringArray, index));
            }
            set
            {
                CheckIndex(index);
                byte[] data = Gbk.Terminated(value, "aString element");
                fixed (byte* p = data)
                    if (Native.dlt645_strings_set(owner.StringArray, index, p) != 1)
                        throw new OutOfMemoryException("dlt645_strings_set: out of memory");
            }
        }

        void CheckIndex(int index)
        {
            int count = Count;
            if (index < 0 || index >= count)
                throw new ArgumentOutOfRangeException("index", index + " is not in 0.." + (count - 1));
        }

        public void Add(string text)
        {
            byte[] data = Gbk.Terminated(text, "aString element");
            fixed (byte* p = data)
                if (Native.dlt645_strings_add(owner.StringArray, p) < 0)
                    throw new OutOfMemoryException("dlt645_strings_add: out of memory");
        }

        /// <summary>Frees the storage; the list is empty.</summary>
        public void Clear() { Native.dlt645_strings_clear(owner.StringArray); }

        public List<string> ToList()
        {
            int count = Count;
            var texts = new List<string>(count);
            for (int i = 0; i < count; ++i)
                texts.Add(Gbk.Text(Native.dlt645_strings_get(owner.StringArray, i)));
            return texts;
        }
    }

    /// <summary>The record's aDWord: unsigned 32-bit values the library owns.</summary>
    public sealed unsafe class DWordList
    {
        readonly Record owner;

        internal DWordList(Record owner) { this.owner = owner; }

        public int Count { get { return Native.dlt645_dwords_size(owner.DWordArray); } }

        public uint this[int index]
        {
            get
            {
                CheckIndex(index);
                return Native.dlt645_dwords_get(owner.DWordArray, index);
            }
            set
            {
                CheckIndex(index);
                if (Native.dlt645_dwords_set(owner.DWordArray, index, value) != 1)
                    throw new ArgumentOutOfRangeException("index");
            }
        }

        void CheckIndex(int index)
        {
            int count = Count;
            if (index < 0 || index >= count)
                throw new ArgumentOutOfRangeException("index", index + " is not in 0.." + (count - 1));
        }

        public void Add(uint value)
        {
            if (Native.dlt645_dwords_add(owner.DWordArray, value) < 0)
                throw new OutOfMemoryException("dlt645_dwords_add: out of memory");
        }

        /// <summary>Frees the storage; the list is empty.</summary>
        public void Clear() { Native.dlt645_dwords_clear(owner.DWordArray); }

        public List<uint> ToList()
        {
            int count = Count;
            var values = new List<uint>(count);
            for (int i = 0; i < count; ++i)
                values.Add(Native.dlt645_dwords_get(owner.DWordArray, i));
            return values;
        }
    }
}
