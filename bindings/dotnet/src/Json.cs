// A small reader of JSON text into plain .NET values, enough for the
// catalogue file and the tool's --json output: objects become
// Dictionary<string, object> (keys in file order kept in a list beside),
// arrays List<object>, numbers long when they have no fraction or exponent
// and double otherwise, strings string, true/false bool, null null. It keeps
// the binding free of any JSON library, so that .NET Framework 4.x and
// .NET 6 read the same file the same way.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

namespace Dlt645_1997
{
    /// <summary>A JSON object: its members by name, and their names in the order of the text.</summary>
    public sealed class JsonObject : Dictionary<string, object>
    {
        public readonly List<string> Order = new List<string>();
    }

    public static class Json
    {
        /// <summary>The value of the whole text; FormatException with the position otherwise.</summary>
        public static object Parse(string text)
        {
            int at = 0;
            object value = ReadValue(text, ref at);
            SkipBlanks(text, ref at);
            if (at != text.Length)
                throw Fail(at, "text after the value");
            return value;
        }

        static FormatException Fail(int at, string what)
        {
            return new FormatException("JSON at " + at + ": " + what);
        }

        static void SkipBlanks(string text, ref int at)
        {
            while (at < text.Length && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
                at++;
        }

        static void Expect(string text, ref int at, string word)
        {
            if (string.CompareOrdinal(text, at, word, 0, word.Length) != 0)
                throw Fail(at, "expected " + word);
            at += word.Length;
        }

        static object ReadValue(string text, ref int at)
        {
            SkipBlanks(text, ref at);
            if (at >= text.Length)
                throw Fail(at, "no value");
            char c = text[at];
            switch (c)
            {
                case '{': return ReadObject(text, ref at);
                case '[': return ReadArray(text, ref at);
                case '"': return ReadString(text, ref at);
                case 't': Expect(text, ref at, "true"); return true;
                case 'f': Expect(text, ref at, "false"); return false;
                case 'n': Expect(text, ref at, "null"); return null;
                default: return ReadNumber(text, ref at);
            }
        }

        static JsonObject ReadObject(string text, ref int at)
        {
            var obj = new JsonObject();
            at++;  // {
            SkipBlanks(text, ref at);
            if (at < text.Length && text[at] == '}')
            {
                at++;
                return obj;
            }
            while (true)
            {
                SkipBlanks(text, ref at);
                if (at >= text.Length || text[at] != '"')
                    throw Fail(at, "expected a member name");
                string name = ReadString(text, ref at);
                SkipBlanks(text, ref at);
                if (at >= text.Length || text[at] != ':')
                    throw Fail(at, "expected ':'");
                at++;
                object value = ReadValue(text, ref at);
                if (!obj.ContainsKey(name))
                    obj.Order.Add(name);
                obj[name] = value;
                SkipBlanks(text, ref at);
                if (at < text.Length && text[at] == ',')
                {
                    at++;
                    continue;
                }
                if (at < text.Length && text[at] == '}')
                {
                    at++;
                    return obj;
                }
                throw Fail(at, "expected ',' or '}'");
            }
        }

        static List<object> ReadArray(string text, ref int at)
        {
            var list = new List<object>();
            at++;  // [
            SkipBlanks(text, ref at);
            if (at < text.Length && text[at] == ']')
            {
                at++;
                return list;
            }
            while (true)
            {
                list.Add(ReadValue(text, ref at));
                SkipBlanks(text, ref at);
                if (at < text.Length && text[at] == ',')
                {
                    at++;
                    continue;
                }
                if (at < text.Length && text[at] == ']')
                {
                    at++;
                    return list;
                }
                throw Fail(at, "expected ',' or ']'");
            }
        }

        static string ReadString(string text, ref int at)
        {
            var built = new StringBuilder();
            at++;  // "
            while (true)
            {
                if (at >= text.Length)
                    throw Fail(at, "unterminated string");
                char c = text[at++];
                if (c == '"')
                    return built.ToString();
                if (c < ' ')
                    throw Fail(at - 1, "control character in a string");
                if (c != '\\')
                {
                    built.Append(c);
                    continue;
                }
                if (at >= text.Length)
                    throw Fail(at, "unterminated escape");
                char e = text[at++];
                switch (e)
                {
                    case '"': built.Append('"'); break;
                    case '\\': built.Append('\\'); break;
                    case '/': built.Append('/'); break;
                    case 'b': built.Append('\b'); break;
                    case 'f': built.Append('\f'); break;
                    case 'n': built.Append('\n'); break;
                    case 'r': built.Append('\r'); break;
                    case 't': built.Append('\t'); break;
                    case 'u':
                        int code;
                        if (at + 4 > text.Length ||
                            !int.TryParse(text.Substring(at, 4), NumberStyles.AllowHexSpecifier,
                                          CultureInfo.InvariantCulture, out code))
                            throw Fail(at, "expected four hexadecimal digits after \\u");
                        built.Append((char)code);  // a surrogate pair arrives as two escapes
                        at += 4;
                        break;
                    default: throw Fail(at - 1, "unknown escape \\" + e);
                }
            }
        }

        static object ReadNumber(string text, ref int at)
        {
            int start = at;
            bool real = false;
            if (at < text.Length && text[at] == '-')
                at++;
            while (at < text.Length)
            {
                char c = text[at];
                if (c >= '0' && c <= '9')
                    at++;
                else if (c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')
                {
                    real = true;
                    at++;
                }
                else
                    break;
            }
            string number = text.Substring(start, at - start);
            if (number.Length == 0 || number == "-")
                throw Fail(start, "expected a value");
            if (!real)
            {
                long whole;
                if (long.TryParse(number, NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture, out whole))
                    return whole;
            }
            double value;
            if (!double.TryParse(number, NumberStyles.Float, CultureInfo.InvariantCulture, out value))
                throw Fail(start, "not a number: " + number);
            return value;
        }
    }
}
