// PROTOCOL_PARAM as the library lays it out: a plain C struct whose texts are
// fixed byte buffers (GBK, NUL-terminated) and whose two arrays the library
// allocates and frees. The binding checks this layout against
// dlt645_record_layout before the first call (Layout.Check), so a record is
// never passed at the wrong size.
using System;
using System.Runtime.InteropServices;

namespace Dlt645_1997
{
    /// <summary>CStringArray: pData[0..nSize-1] point to texts the library owns.</summary>
    [StructLayout(LayoutKind.Sequential)]
    public struct CStringArray
    {
        public IntPtr pData;
        public int nSize;
        public int nMaxSize;
    }

    /// <summary>CDWordArray: pData[0..nSize-1], unsigned 32-bit values the library owns.</summary>
    [StructLayout(LayoutKind.Sequential)]
    public struct CDWordArray
    {
        public IntPtr pData;
        public int nSize;
        public int nMaxSize;
    }

    /// <summary>The exchange record, field for field as the C header declares it.</summary>
    [StructLayout(LayoutKind.Sequential)]
    public unsafe struct ProtocolParam
    {
        public ushort wDataId;           // DI1 high byte, DI0 low byte
        public fixed byte byReserved1[10];
        public fixed byte cAddress[32];  // hexadecimal digits, most significant first
        public fixed byte byReserved2[16];
        public fixed byte cPassword[16]; // level and password, hexadecimal text
        public int nErrCode;             // -7 entry refusal, -77 codec refusal
        public int nValue;
        public fixed byte byReserved3[4];
        public double dValue;            // at 88, a multiple of 8 on every target
        public fixed byte byReserved4[4];
        public CStringArray aString;
        public CDWordArray aDWord;
        public byte byDirection;         // control byte D7, unshifted
        public byte byAbnormal;          // D6
        public byte byFollowUp;          // D5
        public byte byFunction;          // D4..D0, the control code
        public int nFrameLen;            // bytes of cFrame in use, 0..2048
        public byte byDi1High;
        public byte byDi1Mid;
        public byte byDi1Low;
        public byte byDi0High;
        public byte byDi0Low;
        public fixed byte cFrame[2048];
        public fixed byte cMessage[256]; // GBK text, NUL-terminated
        public int nYear;
        public int nMonth;
        public int nDay;
        public int nHour;
        public int nMinute;
        public int nSecond;
        public int nWeek;
        public int nExtra;
        public fixed byte byReserved5[12];
        public byte byReadFlag;          // non-zero: read family; 0: write family
        public int nAltDataId;
    }
}
