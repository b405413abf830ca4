// The identifier catalogue as the build writes it from the C++ catalogue
// (catalog.json): names, units and readings of the identifiers, the codec's
// item rows (layout and scale), the parts of written values, the control-code
// names, the rates and the frame constants. Lookups go by the [first, last,
// index] runs the file holds, which the catalogue itself resolved (first
// match wins), so no table is repeated in C#.
using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Text;

namespace Dlt645_1997
{
    /// <summary>A catalogue row: the identifiers first..last, their names and reading.</summary>
    public sealed class CatalogRow
    {
        public int First, Last;
        public string Reply;     // "item", "block" or "none"
        public string English, Chinese, Unit;
        public int Decimals;     // digits after the point a person reads; -1 none
        public string Write;     // "none" or the form of a written value
        public string Fields;    // the record fields a written value goes into, by name
        public string Value;     // the written value's form, as a person reads it
    }

    /// <summary>A part of a written value: a year, a month, ... with its range.</summary>
    public sealed class ValuePart
    {
        public string Name, What;
        public int Min, Max;
    }

    /// <summary>How a written value of the identifiers first..last splits into parts: groups
    /// of Parts (1 to Groups of them), then the one Tail part where there is one.</summary>
    public sealed class ValueRule
    {
        public int First, Last, Groups;
        public string Parts, Tail;
    }

    /// <summary>The codec's item row of a reply identifier.</summary>
    public sealed class ItemRow
    {
        public int First, Last;
        public string LayoutName;
        public double Scale;
    }

    public sealed class Catalog
    {
        /// <summary>Where the catalogue is looked for, in turn: the file DLT645_CATALOG names,
        /// catalog.json beside this assembly or in the program's directory, the installed
        /// share/dlt645/catalog.json.</summary>
        public const string Environment = "DLT645_CATALOG";

        public readonly string Version;
        public readonly string Path;
        public readonly Dictionary<string, int> Frame = new Dictionary<string, int>();
        public readonly Dictionary<string, int> Identifiers = new Dictionary<string, int>();
        public readonly List<CatalogRow> Rows = new List<CatalogRow>();
        public readonly List<ItemRow> ItemRows = new List<ItemRow>();
        public readonly Dictionary<string, ValuePart> Parts = new Dictionary<string, ValuePart>();
        public readonly List<ValueRule> ValueRules = new List<ValueRule>();
        /// <summary>The rates a meter speaks, bit/s, with their rate codes.</summary>
        public readonly List<KeyValuePair<int, int>> Rates = new List<KeyValuePair<int, int>>();
        readonly Dictionary<int, string[]> functions = new Dictionary<int, string[]>();    // english, chinese
        readonly Runs rowRuns, itemRuns, digitRuns, valueRuns;

        static Catalog loaded;
        static readonly object gate = new object();

        /// <summary>The catalogue, read once.</summary>
        public static Catalog Shared
        {
            get
            {
                lock (gate)
                {
                    if (loaded == null)
                        loaded = Load();
                    return loaded;
                }
            }
        }

        static Catalog Load()
        {
            var tried = new List<string>();
            string named = System.Environment.GetEnvironmentVariable(Environment);
            if (!string.IsNullOrEmpty(named))
            {
                if (!File.Exists(named))
                    throw new Dlt645Exception(Environment + "=" + named + ": no such file");
                return FromFile(named);
            }
            var places = new List<string>();
            string assembly = typeof(Catalog).Assembly.Location;
            if (!string.IsNullOrEmpty(assembly))
                places.Add(System.IO.Path.Combine(System.IO.Path.GetDirectoryName(assembly), "catalog.json"));
            string baseDirectory = AppDomain.CurrentDomain.BaseDirectory;
            if (!string.IsNullOrEmpty(baseDirectory))
                places.Add(System.IO.Path.Combine(baseDirectory, "catalog.json"));
            places.Add("/usr/share/dlt645/catalog.json");
            places.Add("/usr/local/share/dlt645/catalog.json");
            foreach (string place in places)
            {
                if (File.Exists(place))
                    return FromFile(place);
                tried.Add(place);
            }
            throw new Dlt645Exception("catalog.json not found; looked at: " + Environment + " (not set), " +
                                      string.Join(", ", tried.ToArray()));
        }

        public static Catalog FromFile(string path)
        {
            return new Catalog((JsonObject)Json.Parse(File.ReadAllText(path, Encoding.UTF8)), path);
        }

        static int Int(object value) { return value == null ? 0 : (int)Convert.ToInt64(value); }
        static string Str(object value) { return value as string ?? ""; }

        Catalog(JsonObject data, string path)
        {
            Path = path;
            Version = Str(data["version"]);
            foreach (var member in (JsonObject)data["frame"])
                Frame[member.Key] = Int(member.Value);
            foreach (var member in (JsonObject)data["identifiers"])
                if (member.Value is long)
                    Identifiers[member.Key] = Int(member.Value);
            foreach (JsonObject row in (List<object>)data["rows"])
                Rows.Add(new CatalogRow {
                    First = Int(row["first"]), Last = Int(row["last"]), Reply = Str(row["reply"]),
                    English = Str(row["english"]), Chinese = Str(row["chinese"]), Unit = Str(row["unit"]),
                    Decimals = Int(row["decimals"]), Write = Str(row["write"]),
                    Fields = Str(row["fields"]), Value = Str(row["value"]),
                });
            foreach (JsonObject row in (List<object>)data["item_rows"])
                ItemRows.Add(new ItemRow {
                    First = Int(row["first"]), Last = Int(row["last"]), LayoutName = Str(row["layout"]),
                    Scale = Convert.ToDouble(row["scale"]),
                });
            foreach (JsonObject part in (List<object>)data["parts"])
                Parts[Str(part["name"])] = new ValuePart {
                    Name = Str(part["name"]), What = Str(part["what"]), Min = Int(part["min"]), Max = Int(part["max"]),
                };
            foreach (JsonObject rule in (List<object>)data["value_parts"])
                ValueRules.Add(new ValueRule {
                    First = Int(rule["first"]), Last = Int(rule["last"]), Groups = Int(rule["groups"]),
                    Parts = Str(rule["parts"]), Tail = rule["tail"] as string,
                });
            foreach (JsonObject rate in (List<object>)data["rates"])
                Rates.Add(new KeyValuePair<int, int>(Int(rate["bits_per_second"]), Int(rate["code"])));
            foreach (JsonObject function in (List<object>)data["functions"])
                functions[Int(function["code"])] = new[] { Str(function["english"]), Str(function["chinese"]) };
            rowRuns = new Runs((List<object>)data["row_runs"]);
            itemRuns = new Runs((List<object>)data["item_runs"]);
            digitRuns = new Runs((List<object>)data["write_digits"]);
            valueRuns = new Runs((List<object>)data["value_part_runs"]);
        }

        /// <summary>The catalogue row that names the identifier, or null.</summary>
        public CatalogRow Find(int identifier)
        {
            int index = rowRuns.Get(identifier);
            return index < 0 ? null : Rows[index];
        }

        /// <summary>The codec's item row of a reply identifier, or null.</summary>
        public ItemRow Item(int identifier)
        {
            int index = itemRuns.Get(identifier);
            return index < 0 ? null : ItemRows[index];
        }

        /// <summary>Digits of a written number as the meter holds it; 0 where the value is no
        /// single number of decimal digits.</summary>
        public int WriteDigits(int identifier)
        {
            return Math.Max(digitRuns.Get(identifier), 0);
        }

        /// <summary>The parts of a written value of the identifier, or null.</summary>
        public ValueRule ValueRuleOf(int identifier)
        {
            int index = valueRuns.Get(identifier);
            return index < 0 ? null : ValueRules[index];
        }

        /// <summary>The catalogue row of an identifier that takes a written value, or null.</summary>
        public CatalogRow WriteRow(int identifier)
        {
            CatalogRow row = Find(identifier);
            return row != null && row.Write != "none" ? row : null;
        }

        /// <summary>The English and Chinese names of a control code, or null.</summary>
        public string[] Function(int code)
        {
            string[] names;
            return functions.TryGetValue(code, out names) ? names : null;
        }

        /// <summary>[first, last, value] runs, sorted and disjoint.</summary>
        sealed class Runs
        {
            readonly int[] firsts, lasts, values;

            public Runs(List<object> runs)
            {
                firsts = new int[runs.Count];
                lasts = new int[runs.Count];
                values = new int[runs.Count];
                for (int i = 0; i < runs.Count; ++i)
                {
                    var run = (List<object>)runs[i];
                    firsts[i] = Int(run[0]);
                    lasts[i] = Int(run[1]);
                    values[i] = Int(run[2]);
                }
            }

            /// <summary>The value of the run that holds the identifier, or -1.</summary>
            public int Get(int identifier)
            {
                int at = Array.BinarySearch(firsts, identifier);
                if (at < 0)
                    at = ~at - 1;  // the last run that starts below it
                return at >= 0 && identifier <= lasts[at] ? values[at] : -1;
            }
        }
    }
}
