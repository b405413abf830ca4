// The dlt645 tool as the tests run it: `decode --json` over lines on its
// standard input, one JSON object a line back. Each run is one process,
// waited for with a bound and, should it hang, stopped by its own id.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Linq;
using System.Text;
using System.Threading;

namespace Dlt645_1997.Tests
{
    public sealed class ToolRun
    {
        public int Status;
        public string Out, Err;
    }

    public static class Tool
    {
        public static string Path
        {
            get
            {
                string path = Environment.GetEnvironmentVariable("DLT645_TOOL");
                if (string.IsNullOrEmpty(path) || !File.Exists(path))
                    throw new CheckFailed("DLT645_TOOL names no tool: " + path);
                return path;
            }
        }

        static string Quoted(string argument)
        {
            return "\"" + argument.Replace("\\", "\\\\").Replace("\"", "\\\"") + "\"";
        }

        public static ToolRun Run(IEnumerable<string> arguments, string input)
        {
            var start = new ProcessStartInfo(Path, string.Join(" ", arguments.Select(Quoted).ToArray())) {
                UseShellExecute = false, RedirectStandardInput = true, RedirectStandardOutput = true,
                RedirectStandardError = true, StandardOutputEncoding = Encoding.UTF8,
                StandardErrorEncoding = Encoding.UTF8,
            };
            using (Process process = Process.Start(start))
            {
                // Both outputs read on threads of their own, so neither pipe fills up.
                string output = null, errors = null;
                var reader = new Thread(() => output = process.StandardOutput.ReadToEnd());
                var errorReader = new Thread(() => errors = process.StandardError.ReadToEnd());
                reader.Start();
                errorReader.Start();
                var stdin = new StreamWriter(process.StandardInput.BaseStream, new UTF8Encoding(false));
                stdin.Write(input);
                stdin.Close();
                if (!process.WaitForExit(120000))
                {
                    process.Kill();  // this process, by its id
                    process.WaitForExit();
                    throw new CheckFailed("the tool did not finish: " + start.Arguments);
                }
                reader.Join();
                errorReader.Join();
                return new ToolRun { Status = process.ExitCode, Out = output, Err = errors };
            }
        }

        /// <summary>`dlt645 decode --json` in batch mode: one object a line, "line" dropped.</summary>
        public static List<JsonObject> DecodeLines(IList<string> lines)
        {
            ToolRun run = Run(new[] { "decode", "--json" }, string.Concat(lines.Select(l => l + "\n").ToArray()));
            var objects = run.Out.Split(new[] { '\n' }, StringSplitOptions.RemoveEmptyEntries)
                              .Select(line => (JsonObject)Json.Parse(line)).ToList();
            Check.Equal(lines.Count, objects.Count, "objects from the tool (" + run.Err + ")");
            foreach (JsonObject obj in objects)
            {
                obj.Remove("line");
                obj.Order.Remove("line");
            }
            return objects;
        }

        /// <summary>The frame a request command prints, as bytes.</summary>
        public static byte[] Frame(params string[] arguments)
        {
            ToolRun run = Run(arguments, "");
            Check.Equal(0, run.Status, "status of dlt645 " + string.Join(" ", arguments) + " (" + run.Err + ")");
            return HexText.Bytes(run.Out.Trim());
        }
    }
}
