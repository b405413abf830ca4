// A written value into the record fields its catalogue row names, from the
// text form the tool's `write` takes ("23:45:30", "2009-07-15", "1,15,2",
// "12.34"): numbers as decimal or 0x hexadecimal within the field's range,
// reals as decimal numbers, texts as GBK, lists element by element. Every
// value is checked first; a wrong one is an ArgumentException naming the
// field and the reason, before the library is called.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Linq;
using System.Text.RegularExpressions;

namespace Dlt645_1997
{
    internal static class Writes
    {
        static readonly CultureInfo Invariant = CultureInfo.InvariantCulture;
        static readonly Regex IntegerText = new Regex("^(-?)(0[xX][0-9A-Fa-f]+|[0-9]+)$");
        static readonly Regex RealText = new Regex("^[+-]?[0-9]+(\\.[0-9]+)?([eE][+-]?[0-9]+)?$");

        // The record's int32 fields a written value fills.
        static readonly Dictionary<string, Action<Record, int>> IntegerFields = new Dictionary<string, Action<Record, int>> {
            { "nValue", (r, v) => r.nValue = v }, { "nYear", (r, v) => r.nYear = v },
            { "nMonth", (r, v) => r.nMonth = v }, { "nDay", (r, v) => r.nDay = v },
            { "nHour", (r, v) => r.nHour = v }, { "nMinute", (r, v) => r.nMinute = v },
            { "nSecond", (r, v) => r.nSecond = v }, { "nWeek", (r, v) => r.nWeek = v },
            { "nExtra", (r, v) => r.nExtra = v },
        };

        /// <summary>[-]digits or [-]0x hexadecimal digits within low..high (never octal).</summary>
        internal static long ParseInteger(string text, long low, long high)
        {
            Match match = IntegerText.Match(text);
            if (!match.Success)
                throw new ArgumentException("not an integer (decimal, or hexadecimal after 0x)");
            string digits = match.Groups[2].Value;
            bool hex = digits.StartsWith("0x", StringComparison.Ordinal) || digits.StartsWith("0X", StringComparison.Ordinal);
            bool negative = match.Groups[1].Value.Length > 0;
            System.Numerics.BigInteger magnitude = hex
                ? System.Numerics.BigInteger.Parse("0" + digits.Substring(2), NumberStyles.AllowHexSpecifier, Invariant)
                : System.Numerics.BigInteger.Parse(digits, Invariant);
            System.Numerics.BigInteger value = negative ? -magnitude : magnitude;
            if ((negative && low >= 0) || value < low || value > high)
                throw new ArgumentException("out of range " + low + ".." + high);
            return (long)value;
        }

        internal static double ParseReal(string text)
        {
            if (!RealText.IsMatch(text))
                throw new ArgumentException("not a decimal number (digits, optional fraction and exponent)");
            double value = double.Parse(text, NumberStyles.Float, Invariant);
            if (double.IsInfinity(value) || double.IsNaN(value))
                throw new ArgumentException("not a finite double");
            return value;
        }

        /// <summary>Stores a value written as the tool's FIELD=VALUE takes it (a list as
        /// comma-separated elements).</summary>
        internal static void AssignText(Record record, string name, string text)
        {
            try
            {
                Action<Record, int> integer;
                if (IntegerFields.TryGetValue(name, out integer))
                    integer(record, (int)ParseInteger(text, int.MinValue, int.MaxValue));
                else if (name == "dValue")
                    record.dValue = ParseReal(text);
                else if (name == "cMessage")
                    record.cMessage = text;
                else if (name == "aString" || name == "aDWord")
                    AssignList(record, name, text);
                else
                    throw new ArgumentException("not a field a written value fills");
            }
            catch (ArgumentException error)
            {
                throw new ArgumentException(name + ": " + error.Message);
            }
        }

        static void AssignList(Record record, string name, string text)
        {
            string[] parts = text.Length > 0 ? text.Split(',') : new string[0];
            var numbers = new List<uint>();
            var texts = new List<string>();
            for (int position = 0; position < parts.Length; ++position)
            {
                try
                {
                    if (name == "aDWord")
                        numbers.Add((uint)ParseInteger(parts[position], 0, uint.MaxValue));
                    else
                    {
                        Gbk.Terminated(parts[position], "element");
                        texts.Add(parts[position]);
                    }
                }
                catch (ArgumentException error)
                {
                    throw new ArgumentException("element " + position + " '" + parts[position] + "': " + error.Message);
                }
            }
            foreach (uint number in numbers)
                record.DWords.Add(number);
            foreach (string each in texts)
                record.Strings.Add(each);
        }

        /// <summary>A written value in the text form the catalogue's checks read.</summary>
        internal static string ValueText(CatalogRow row, object value)
        {
            var text = value as string;
            if (text != null)
                return text;
            string form = row.Write;
            string wanted = "value: " + (value == null ? "null" : value.GetType().Name) + " is not the form '" +
                            row.Value + "' (" + form.Replace('_', ' ') + ")";
            if (value is bool || value == null)
                throw new ArgumentException(wanted);
            if (form == "integer" && IsInteger(value))
                return Convert.ToInt64(value, Invariant).ToString(Invariant);
            if (form == "real" && (IsInteger(value) || value is double || value is float || value is decimal))
                return value is double ? ((double)value).ToString("R", Invariant)
                     : value is float ? ((float)value).ToString("R", Invariant)
                     : Convert.ToString(value, Invariant);
            if (form == "date" && value is DateTime)
                return ((DateTime)value).ToString("yyyy-MM-dd", Invariant);
            if (form == "time" && value is TimeSpan)
            {
                var time = (TimeSpan)value;
                if (time < TimeSpan.Zero || time.TotalDays >= 1)
                    throw new ArgumentException("value: " + time + " is not a time of day");
                return time.Hours.ToString("00", Invariant) + ":" + time.Minutes.ToString("00", Invariant) + ":" +
                       time.Seconds.ToString("00", Invariant);
            }
            if (form == "time" && value is DateTime)
                return ((DateTime)value).ToString("HH:mm:ss", Invariant);
            var elements = value as System.Collections.IEnumerable;
            if ((form == "integers" || form == "integer_list" || form == "text_list") && elements != null && !(value is byte[]))
            {
                var shown = new List<string>();
                foreach (object element in elements)
                {
                    bool fits = form == "text_list" ? element is string : element != null && IsInteger(element);
                    if (!fits)
                        throw new ArgumentException("value: expected a list of " + (form == "text_list" ? "texts" : "whole numbers") +
                                                    ", not one holding " + (element == null ? "null" : element.GetType().Name));
                    shown.Add(form == "text_list" ? (string)element : Convert.ToInt64(element, Invariant).ToString(Invariant));
                }
                return string.Join(",", shown.ToArray());
            }
            throw new ArgumentException(wanted);
        }

        static bool IsInteger(object value)
        {
            return value is int || value is long || value is short || value is sbyte || value is byte ||
                   value is ushort || value is uint || (value is ulong && (ulong)value <= long.MaxValue);
        }

        /// <summary>The checked text of a written value into the fields of its row.</summary>
        internal static void Store(Record record, CatalogRow row, string value)
        {
            switch (row.Write)
            {
                case "integer":
                case "real":
                case "text":
                case "text_list":
                    AssignText(record, row.Fields, value);
                    break;
                case "integer_list":
                    AssignText(record, row.Fields, Values.TwoDigitYears(row, value));
                    break;
                case "date":
                {
                    var date = new int[3];
                    string reason = Values.ParseDate(value, date);
                    if (reason.Length > 0)
                        throw new ArgumentException(reason);
                    // The date item carries a two-digit year: 2009 goes out as 09.
                    record.nYear = date[0] % 100;
                    record.nMonth = date[1];
                    record.nDay = date[2];
                    record.nWeek = Values.DayOfWeek(date[0], date[1], date[2]);
                    break;
                }
                case "time":
                {
                    var time = new int[3];
                    string reason = Values.ParseTime(value, time);
                    if (reason.Length > 0)
                        throw new ArgumentException(reason);
                    record.nHour = time[0];
                    record.nMinute = time[1];
                    record.nSecond = time[2];
                    break;
                }
                case "integers":
                {
                    string[] names = row.Fields.Split(',');
                    string[] parts = value.Split(',');
                    if (parts.Length != names.Length)
                        throw new ArgumentException(parts.Length + " numbers, expected " + names.Length + ": " + row.Value);
                    var numbers = new int[names.Length];
                    for (int i = 0; i < names.Length; ++i)
                    {
                        try
                        {
                            numbers[i] = (int)ParseInteger(parts[i], int.MinValue, int.MaxValue);
                        }
                        catch (ArgumentException error)
                        {
                            throw new ArgumentException(names[i] + ": " + error.Message);
                        }
                    }
                    for (int i = 0; i < names.Length; ++i)
                        IntegerFields[names[i]](record, numbers[i]);
                    break;
                }
                default:
                    throw new ArgumentException("no write form " + row.Write);
            }
        }
    }
}
