// What kind of answer a decoded frame is, and the one line a person reads:
// the same kind and summary as `dlt645 decode --json`. The value is read as
// the catalogue says a person reads it (names, unit, decimals) in the layout
// the codec's item row gives it.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Linq;
using System.Numerics;

namespace Dlt645_1997
{
    internal static class Summaries
    {
        static readonly CultureInfo Invariant = CultureInfo.InvariantCulture;

        static int F(string name) { return Catalog.Shared.Frame[name]; }

        static int ByteAt(byte[] frame, int position)
        {
            return position < frame.Length ? frame[position] : 0;
        }

        static int LessOffset(int sent) { return (sent - F("data_offset")) & 0xFF; }

        /// <summary>A frame that passed every check of Protocol2Param, at cFrame[0].</summary>
        static bool SoundFrame(byte[] frame, int frameLength)
        {
            if (frameLength < F("overhead") || frameLength > frame.Length)
                return false;
            int sum = 0;
            for (int i = 0; i < frameLength - 2; ++i)
                sum += frame[i];
            return frameLength == ByteAt(frame, F("length_position")) + F("overhead") &&
                   ByteAt(frame, 0) == F("start_byte") && ByteAt(frame, F("second_start_position")) == F("start_byte") &&
                   (sum & 0xFF) == ByteAt(frame, frameLength - 2);
        }

        internal static string KindOf(int result, byte[] frame, int frameLength)
        {
            if (result == 1)
                return Reply.KindAccepted;
            if (!SoundFrame(frame, frameLength))
                return Reply.KindRefused;
            int control = frame[F("control_position")];
            int length = frame[F("length_position")];
            bool errorReply = (control & F("abnormal_bit")) != 0 && length <= 1;
            bool rateDenied = control == F("rate_confirmation") && length >= 1 &&
                              LessOffset(frame[F("data_position")]) == F("rate_refused_byte");
            return errorReply || rateDenied ? Reply.KindMeterError : Reply.KindRefused;
        }

        static string Hex4(int identifier) { return identifier.ToString("X4", Invariant); }

        // Two digits at least, as %02d writes them: -1 stays "-1".
        static string Two(long value)
        {
            return value < 0 ? value.ToString(Invariant) : value.ToString("00", Invariant);
        }

        /// <summary>value with decimals digits after the point: 120100, 2 gives 1201.00.</summary>
        static string Fixed(long value, int decimals)
        {
            string digits = value.ToString(Invariant);
            if (decimals <= 0)
                return digits;
            if (digits.Length <= decimals)
                digits = new string('0', decimals + 1 - digits.Length) + digits;
            return digits.Substring(0, digits.Length - decimals) + "." + digits.Substring(digits.Length - decimals);
        }

        /// <summary>A two-digit year as the codec reads it, by the catalogue's range of a
        /// written year (1981..2080): 81..99 are 19xx, 00..80 20xx.</summary>
        static string Year(int yy)
        {
            int first = Catalog.Shared.Parts["YYYY"].Min;
            int century = first - first % 100, pivot = first % 100;
            return (yy >= pivot ? century + yy : century + 100 + yy).ToString(Invariant);
        }

        static string MonthDayTime(Reply f)
        {
            return Two(f.nMonth) + "-" + Two(f.nDay) + " " + Two(f.nHour) + ":" + Two(f.nMinute);
        }

        static string DateTime(Reply f) { return Year(f.nYear) + "-" + MonthDayTime(f); }

        static string JoinedStrings(IList<string> strings, string separator)
        {
            if (!string.Concat(strings.ToArray()).Contains("\n"))
                return string.Join(separator, strings.Where(s => s.Length > 0).ToArray());
            var shown = new List<string>();
            foreach (string each in strings)
            {
                // Status lists end each line with a line feed.
                string element = each.EndsWith("\n", StringComparison.Ordinal) ? each.Substring(0, each.Length - 1) : each;
                element = element.Replace("\n", "; ");
                if (element.Length > 0)
                    shown.Add(element);
            }
            return string.Join(separator, shown.ToArray());
        }

        static string JoinedDWords(IList<uint> dwords, string separator)
        {
            return string.Join(separator, dwords.Select(v => v.ToString(Invariant)).ToArray());
        }

        static string StatusLines(Reply f)
        {
            string lines = f.Message.TrimEnd('\n').Replace("\n", "; ");
            return lines.Length > 0 ? lines : "no status bit set";
        }

        static string WithUnit(string value, CatalogRow row)
        {
            return row != null && row.Unit.Length > 0 ? value + " " + row.Unit : value;
        }

        static long RoundHalfAway(double value)
        {
            double whole = Math.Floor(value);
            return (long)(value - whole >= 0.5 ? whole + 1 : whole);
        }

        /// <summary>A double with six decimals as C's %f writes it: the exact binary value
        /// rounded to the nearest millionth, ties to even (.NET's "F6" stops at 15 or 17
        /// significant digits).</summary>
        internal static string FixedSix(double value)
        {
            if (double.IsNaN(value) || double.IsInfinity(value))
                return double.IsNaN(value) ? "nan" : value > 0 ? "inf" : "-inf";
            long bits = BitConverter.DoubleToInt64Bits(value);
            bool negative = bits < 0;
            int exponent = (int)((bits >> 52) & 0x7FF);
            long fraction = bits & 0xFFFFFFFFFFFFFL;
            // value = mantissa x 2^power exactly.
            BigInteger mantissa = exponent == 0 ? fraction : fraction | (1L << 52);
            int power = exponent == 0 ? -1074 : exponent - 1075;
            BigInteger millionths = mantissa * 1000000;
            if (power >= 0)
                millionths <<= power;
            else
            {
                BigInteger divisor = BigInteger.One << -power;
                BigInteger remainder;
                BigInteger quotient = BigInteger.DivRem(millionths, divisor, out remainder);
                int half = (remainder * 2).CompareTo(divisor);
                if (half > 0 || (half == 0 && !quotient.IsEven))
                    quotient += 1;
                millionths = quotient;
            }
            string digits = millionths.ToString(Invariant).PadLeft(7, '0');
            return (negative ? "-" : "") + digits.Substring(0, digits.Length - 6) + "." + digits.Substring(digits.Length - 6);
        }

        static string Real(Reply f, ItemRow item, CatalogRow row)
        {
            // Only dValue = v x scale holds the value; v is a whole number.
            double value = f.dValue / item.Scale;
            if (!(value >= 0 && value < 9.0e18))
                return WithUnit(FixedSix(f.dValue), row);
            return WithUnit(Fixed(RoundHalfAway(value), row != null ? row.Decimals : 0), row);
        }

        /// <summary>The value of an item reply in its layout: the one switch over layouts.</summary>
        static string Value(Reply f, ItemRow item, CatalogRow row)
        {
            switch (item.LayoutName)
            {
                case "real": return Real(f, item, row);
                case "value":
                case "value_real":
                case "second_value":
                    return WithUnit(Fixed((uint)f.nValue, row != null ? row.Decimals : 0), row);
                case "minute":
                case "minute_mod_10000":
                    return WithUnit(f.nMinute.ToString(Invariant), row);
                case "second": return WithUnit(f.nSecond.ToString(Invariant), row);
                case "MMDDhhmm":
                case "MMDDhhmm_extra":
                    return MonthDayTime(f);
                case "YYMMDDhhmm":
                case "date_time_extra":
                    return DateTime(f);
                case "four_pairs":
                    return Two(f.byDi1High) + ", " + Two(f.byDi0High) + ", " + Two(f.byDi1Mid) + ", " +
                           Two(f.byDi0Low) + "; " + DateTime(f);
                case "amounts":
                    return JoinedStrings(f.Strings, ", ") + (f.nMonth >= 0 ? "; " + DateTime(f) : "");
                case "MMDDNN": return Two(f.nMonth) + "-" + Two(f.nDay) + ", table " + Two(f.nValue);
                case "hhmmNN": return Two(f.nHour) + ":" + Two(f.nMinute) + ", tariff " + Two(f.nValue);
                case "date_week":
                    return f.nYear.ToString(Invariant) + "-" + Two(f.nMonth) + "-" + Two(f.nDay) +
                           ", week day " + f.nWeek.ToString(Invariant);
                case "time": return Two(f.nHour) + ":" + Two(f.nMinute) + ":" + Two(f.nSecond);
                case "date": return Year(f.nYear) + "-" + Two(f.nMonth) + "-" + Two(f.nDay);
                case "status": return StatusLines(f);
                case "digit_text": return JoinedStrings(f.Strings, ", ");
                case "digits": return JoinedDWords(f.DWords, "");
                case "rate": return f.nValue.ToString(Invariant) + " bit/s";
                case "two_pairs": return JoinedDWords(f.DWords, ", ");
                default: return "no value the library decodes";
            }
        }

        /// <summary>"9010 正向有功总电能 forward active energy, total".</summary>
        internal static string Named(int identifier)
        {
            CatalogRow row = Catalog.Shared.Find(identifier);
            return row == null ? Hex4(identifier) : Hex4(identifier) + " " + row.Chinese + " " + row.English;
        }

        static string FunctionOf(int function)
        {
            string[] names = Catalog.Shared.Function(function);
            return names == null ? "control code " + Two(function) : names[0] + " / " + names[1];
        }

        static string Accepted(Reply f)
        {
            byte[] frame = f.Frame;
            int control = ByteAt(frame, F("control_position"));
            int length = ByteAt(frame, F("length_position"));
            if (control == F("rate_confirmation"))
                return Named(f.wDataId) + ": the meter now speaks " + f.nValue.ToString(Invariant) + " bit/s";
            if (control == F("password_confirmation"))
                return Named(f.wDataId) + ": the new password is " + f.cPassword;
            if (length == 0)
                return "the meter confirms: " + FunctionOf(f.byFunction);
            // The identifier as the reply carries it, which the decoders read.
            int identifier = LessOffset(ByteAt(frame, F("di1_position"))) << 8 | LessOffset(ByteAt(frame, F("di0_position")));
            CatalogRow row = Catalog.Shared.Find(identifier);
            ItemRow item = Catalog.Shared.Item(identifier);
            string head = Named(identifier) + ": ";
            if (row != null && row.Reply == "block")
            {
                string lists = JoinedStrings(f.Strings, ", ");
                return head + (lists.Length > 0 ? lists : JoinedDWords(f.DWords, ", "));
            }
            if (row == null || row.Reply != "item" || item == null)
                return head + "no value the library decodes";
            return head + Value(f, item, row);
        }

        static string Request(Reply f)
        {
            string text = "a request, not a reply (" + FunctionOf(f.byFunction);
            if (f.wDataId != 0 || ByteAt(f.Frame, F("length_position")) >= 2)
                text += ", " + Named(f.wDataId);
            return text + "): dlt645 explain lays it out";
        }

        internal static string Of(Reply f)
        {
            if (f.Kind == Reply.KindRequest)
                return Request(f);
            if (f.Kind == Reply.KindRefused)
                return "refused: " + f.Message;
            string text = f.Kind == Reply.KindAccepted ? Accepted(f) : "the meter refuses: " + f.Message;
            if (f.byFollowUp != 0)
                text += "; follow-up data exist (not read)";
            return text;
        }
    }
}
