// The words of the shortcuts, checked by the catalogue before anything goes
// into a record: an address, a password, a rate, a date and a time, and a
// written value part by part (a single number by the digits of its payload, a
// date, a time or a list by the catalogue's parts and their ranges), so that
// nothing the meter cannot hold is sent. Each check returns "" or the reason,
// in the words of the tool's own checks.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Linq;

namespace Dlt645_1997
{
    internal static class Values
    {
        static readonly CultureInfo Invariant = CultureInfo.InvariantCulture;

        internal static bool AllHex(string text) { return text.All(Uri.IsHexDigit); }

        static bool AllDecimal(string text) { return text.Length > 0 && text.All(c => c >= '0' && c <= '9'); }

        /// <summary>Decimal digits as a number; -1 when they are none or too many to matter.</summary>
        static long DecimalValue(string text)
        {
            return AllDecimal(text) && text.Length <= 12 ? long.Parse(text, Invariant) : -1;
        }

        static string Hex4(int identifier) { return identifier.ToString("X4", Invariant); }

        static string Range(long low, long high) { return low + ".." + high; }

        // --- Words of the commands ----------------------------------------------------------

        internal static string CheckAddress(string text)
        {
            if (text.Length == 0 || !AllHex(text))
                return "not a meter address (one to twelve hexadecimal digits)";
            if (text.Length > 12)
                return text.Length + " digits, more than the 12 of a meter address";
            return "";
        }

        internal static string RateList()
        {
            return string.Join(", ", Catalog.Shared.Rates.Select(r => r.Key.ToString(Invariant)).ToArray());
        }

        internal static string ParseRate(string text, out int rate)
        {
            rate = 0;
            if (text.Length >= 3 && text.Length <= 4 && AllDecimal(text))
            {
                int value = int.Parse(text, Invariant);
                if (Catalog.Shared.Rates.Any(r => r.Key == value))
                {
                    rate = value;
                    return "";
                }
            }
            return "not a rate of the rate codes (" + RateList() + ")";
        }

        internal static string NewAddressDigits(string text, out string padded)
        {
            padded = "";
            if (text.Length == 0 || text.Length > 12 || !AllHex(text))
                return "not a meter address (one to twelve hexadecimal digits)";
            string digits = new string('0', 12 - text.Length) + text.ToUpperInvariant();
            if (digits == "999999999999")
                return "999999999999 is the broadcast address, not a meter's";
            for (int i = 0; i < 12; i += 2)
                if (digits.Substring(i, 2) == "AA")
                    return digits + " has the byte AA, which matches any meter";
            padded = digits;
            return "";
        }

        /// <summary>The codec's text of a level and a password: PPPPPPLL.</summary>
        internal static string PasswordText(string level, string password, out string text)
        {
            text = "";
            if (level.Length != 2 || !AllHex(level))
                return "'" + level + "': not a password level (two hexadecimal digits)";
            if (password.Length != 6 || !AllHex(password))
                return "'" + password + "': not a password (six hexadecimal digits)";
            text = password + level;
            return "";
        }

        internal static string CheckBroadcastYear(int year)
        {
            ValuePart part = Catalog.Shared.Parts["YYYY"];
            return year < part.Min || year > part.Max ? "year " + year + " is not " + Range(part.Min, part.Max) : "";
        }

        // --- Dates and times ------------------------------------------------------------------

        static int DaysInMonth(int year, int month)
        {
            bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
            int[] days = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
            return month == 2 && leap ? 29 : days[month - 1];
        }

        static int FixedDigits(string text, int at, int count)
        {
            if (at < 0 || at + count > text.Length)
                return -1;
            string chunk = text.Substring(at, count);
            return AllDecimal(chunk) ? int.Parse(chunk, Invariant) : -1;
        }

        static bool CharAt(string text, int at, char c) { return at < text.Length && text[at] == c; }

        internal const string DateSyntax = "not a date YYYY-MM-DD";
        internal const string TimeSyntax = "not a time hh:mm:ss";

        static string ReadDate(string text, int at, int[] date, out int end)
        {
            end = at;
            int year = FixedDigits(text, at, 4), month = FixedDigits(text, at + 5, 2), day = FixedDigits(text, at + 8, 2);
            if (year < 0 || month < 0 || day < 0 || !CharAt(text, at + 4, '-') || !CharAt(text, at + 7, '-'))
                return DateSyntax;
            if (month < 1 || month > 12)
                return "month " + month + " is not 01..12";
            if (day < 1 || day > DaysInMonth(year, month))
                return "day " + day + " is not in month " + month;
            date[0] = year;
            date[1] = month;
            date[2] = day;
            end = at + 10;
            return "";
        }

        static string ReadTime(string text, int at, int[] time, out int end)
        {
            end = at;
            int hour = FixedDigits(text, at, 2), minute = FixedDigits(text, at + 3, 2), second = FixedDigits(text, at + 6, 2);
            if (hour < 0 || minute < 0 || second < 0 || !CharAt(text, at + 2, ':') || !CharAt(text, at + 5, ':'))
                return TimeSyntax;
            if (hour > 23 || minute > 59 || second > 59)
                return "not a time of day 00:00:00..23:59:59";
            time[0] = hour;
            time[1] = minute;
            time[2] = second;
            end = at + 8;
            return "";
        }

        internal static string ParseDate(string text, int[] date)
        {
            int end;
            string reason = ReadDate(text, 0, date, out end);
            return reason.Length == 0 && end != text.Length ? DateSyntax : reason;
        }

        internal static string ParseTime(string text, int[] time)
        {
            int end;
            string reason = ReadTime(text, 0, time, out end);
            return reason.Length == 0 && end != text.Length ? TimeSyntax : reason;
        }

        /// <summary>"YYYY-MM-DD hh:mm:ss" (or a T between) into year, month, day, hour, minute, second.</summary>
        internal static string ParseDateTime(string text, int[] fields)
        {
            const string syntax = "not a date and time \"YYYY-MM-DD hh:mm:ss\"";
            var date = new int[3];
            var time = new int[3];
            int at;
            string reason = ReadDate(text, 0, date, out at);
            if (reason.Length > 0)
                return reason == DateSyntax ? syntax : reason;
            if (at >= text.Length || (text[at] != ' ' && text[at] != 'T'))
                return syntax;
            reason = ReadTime(text, at + 1, time, out at);
            if (reason.Length > 0)
                return reason == TimeSyntax ? syntax : reason;
            if (at != text.Length)
                return syntax;
            Array.Copy(date, 0, fields, 0, 3);
            Array.Copy(time, 0, fields, 3, 3);
            return "";
        }

        /// <summary>0 Sunday to 6 Saturday, as the week digit of the meter's date counts:
        /// days since 1970-01-01 (a Thursday) of the proleptic Gregorian date.</summary>
        internal static int DayOfWeek(int year, int month, int day)
        {
            long y = month <= 2 ? year - 1 : year;
            long era = (y >= 0 ? y : y - 399) / 400;
            long yearOfEra = y - era * 400;
            long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
            long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
            long days = era * 146097 + dayOfEra - 719468;
            return (int)(((days % 7) + 7 + 4) % 7);
        }

        // --- Written values --------------------------------------------------------------------

        /// <summary>A reading "123456.78": up to digits digits, a point before the last two.</summary>
        static bool IsReading(string text, int digits)
        {
            int point = text.IndexOf('.');
            string whole = point < 0 ? text : text.Substring(0, point);
            string decimals = point < 0 ? "" : text.Substring(point + 1);
            if (!AllDecimal(whole) || (point >= 0 && !AllDecimal(decimals)) || decimals.Length > 2)
                return false;
            return whole.Length + 2 <= digits;
        }

        static string CheckPart(ValuePart part, string element)
        {
            if (part.Name == "H12")
            {
                if (element.Length == 0 || !AllHex(element) || element.Length > part.Max)
                    return "'" + element + "' is not 1 to " + part.Max + " hexadecimal digits";
                return "";
            }
            if (part.Name == "R8")
            {
                if (!IsReading(element, part.Max))
                    return "'" + element + "' is not a reading of up to " + part.Max +
                           " digits with two decimals (123456.78)";
                return "";
            }
            long value = DecimalValue(element);
            if (part.Name == "HL")
            {
                if (value < 0 || value % 256 > 99 || value / 256 > 99)
                    return "'" + element + "' is not two values 0..99 as high x 256 + low";
                return "";
            }
            if (value < 0 || value < part.Min || value > part.Max)
                return part.What + " '" + element + "' is not " + Range(part.Min, part.Max);
            return "";
        }

        static string CheckParts(int identifier, ValueRule rule, string[] elements)
        {
            string[] group = rule.Parts.Split(',');
            int n = elements.Length, g = group.Length;
            bool tail = rule.Tail != null && n % g == 1;
            int groups = (n - (tail ? 1 : 0)) / g;
            if ((n - (tail ? 1 : 0)) % g != 0 || groups < 1 || groups > rule.Groups)
            {
                string takes = rule.Groups == 1 ? g.ToString(Invariant) : "groups of " + g + ", 1 to " + rule.Groups + " of them";
                if (rule.Tail != null)
                    takes += ", and one " + rule.Tail + " after them";
                return n + " " + (n == 1 ? "value" : "values") + ", " + Hex4(identifier) + " takes " + takes +
                       " (" + rule.Parts + ")";
            }
            for (int position = 0; position < n; ++position)
            {
                string name = tail && position == n - 1 ? rule.Tail : group[position % g];
                ValuePart part;
                if (!Catalog.Shared.Parts.TryGetValue(name, out part))
                    return "no part " + name;
                string reason = CheckPart(part, elements[position]);
                if (reason.Length > 0)
                    return reason;
            }
            return "";
        }

        static string CheckSingle(int identifier, CatalogRow row, string value)
        {
            int digits = Catalog.Shared.WriteDigits(identifier);
            if (digits == 0)
                return "";
            switch (row.Write)
            {
                case "integer":
                    long number = DecimalValue(value);
                    long limit = (long)Math.Pow(10, digits);
                    if (number < 0 || number >= limit)
                        return Hex4(identifier) + " takes a whole number " + Range(0, limit - 1) + " (" + digits + " digits)";
                    break;
                case "real":
                    if (!IsReading(value, digits))
                        return Hex4(identifier) + " takes a number of up to " + (digits - 2) + " digits and two decimals";
                    break;
                case "text":
                    if (value.Length == 0 || !AllHex(value) || value.Length > digits)
                        return Hex4(identifier) + " takes 1 to " + digits + " hexadecimal digits";
                    break;
            }
            return "";
        }

        internal static string CheckWriteValue(int identifier, CatalogRow row, string value)
        {
            ValueRule rule = Catalog.Shared.ValueRuleOf(identifier);
            if (rule == null)
                return CheckSingle(identifier, row, value);
            char separator = row.Write == "date" ? '-' : row.Write == "time" ? ':' : ',';
            return CheckParts(identifier, rule, value.Split(separator));
        }

        /// <summary>A list whose parts hold years (C01F) carries them as the meter keeps them,
        /// two digits: 2009 goes out as 09.</summary>
        internal static string TwoDigitYears(CatalogRow row, string value)
        {
            ValueRule rule = Catalog.Shared.ValueRuleOf(row.First);
            if (rule == null)
                return value;
            string[] names = rule.Parts.Split(',');
            string[] parts = value.Split(',');
            for (int i = 0; i < parts.Length; ++i)
                if (names[i % names.Length] == "YYYY" && parts[i].Length == 4)
                    parts[i] = parts[i].Substring(2);
            return string.Join(",", parts);
        }
    }
}
