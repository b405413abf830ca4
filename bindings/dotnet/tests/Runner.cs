// A small test runner: every public static method marked [Test] in this
// assembly runs once, in name order; it prints one line a test and exits
// non-zero when any failed. Tests read the tool's path from DLT645_TOOL and
// the frame table's from DLT645_FRAMES.
using System;
using System.Collections.Generic;
using System.Linq;
using System.Reflection;

namespace Dlt645_1997.Tests
{
    [AttributeUsage(AttributeTargets.Method)]
    public sealed class TestAttribute : Attribute { }

    public sealed class CheckFailed : Exception
    {
        public CheckFailed(string message) : base(message) { }
    }

    public static class Check
    {
        public static void True(bool condition, string what)
        {
            if (!condition)
                throw new CheckFailed(what);
        }

        public static void Equal<T>(T expected, T got, string what)
        {
            if (!EqualityComparer<T>.Default.Equals(expected, got))
                throw new CheckFailed(what + ": got " + Show(got) + ", expected " + Show(expected));
        }

        public static void Sequence<T>(IEnumerable<T> expected, IEnumerable<T> got, string what)
        {
            if (!expected.SequenceEqual(got))
                throw new CheckFailed(what + ": got [" + string.Join(", ", got.Select(Show).ToArray()) +
                                      "], expected [" + string.Join(", ", expected.Select(Show).ToArray()) + "]");
        }

        public static TException Throws<TException>(Action action, string what) where TException : Exception
        {
            try
            {
                action();
            }
            catch (TException error)
            {
                return error;
            }
            catch (Exception error)
            {
                throw new CheckFailed(what + ": threw " + error.GetType().Name + " (" + error.Message +
                                      "), expected " + typeof(TException).Name);
            }
            throw new CheckFailed(what + ": threw nothing, expected " + typeof(TException).Name);
        }

        static string Show<T>(T value)
        {
            if (value == null)
                return "null";
            var bytes = value as byte[];
            if (bytes != null)
                return BitConverter.ToString(bytes).Replace('-', ' ');
            if (value is string)
                return "\"" + value + "\"";
            if (value is byte)
                return ((byte)(object)value).ToString("X2");
            return value.ToString();
        }
    }

    public static class Runner
    {
        // LeakSanitizer's check, from the AddressSanitizer run time preloaded into the process
        // (Mono resolves "__Internal" among the process's own symbols).
        [System.Runtime.InteropServices.DllImport("__Internal")]
        static extern int __lsan_do_recoverable_leak_check();

        /// <summary>Once the tests are done, this thread's record freed and every record left
        /// to the collector finalised, what the library allocated and nothing frees is
        /// unreachable. (Mono's own allocations are the run time's business and suppressed
        /// by the caller; LeakSanitizer does not see into the collector's heap.)</summary>
        static bool LeakCheck()
        {
            Dlt645.ReleaseThisThreadsRecord();
            GC.Collect();
            GC.WaitForPendingFinalizers();
            GC.Collect();
            bool leaks = __lsan_do_recoverable_leak_check() != 0;
            Console.WriteLine("leak check: " + (leaks ? "leaks found" : "no leaks"));
            return !leaks;
        }

        public static int Main(string[] args)
        {
            var tests = typeof(Runner).Assembly.GetTypes()
                .SelectMany(type => type.GetMethods(BindingFlags.Public | BindingFlags.Static))
                .Where(method => method.GetCustomAttributes(typeof(TestAttribute), false).Length > 0)
                .Where(method => args.Length == 0 || args.Any(a => (method.DeclaringType.Name + "." + method.Name).Contains(a)))
                .OrderBy(method => method.DeclaringType.Name + "." + method.Name, StringComparer.Ordinal)
                .ToList();
            int failed = 0;
            foreach (MethodInfo test in tests)
            {
                string name = test.DeclaringType.Name + "." + test.Name;
                try
                {
                    test.Invoke(null, null);
                    Console.WriteLine("ok   " + name);
                }
                catch (TargetInvocationException wrapped)
                {
                    failed++;
                    Exception error = wrapped.InnerException;
                    Console.WriteLine("FAIL " + name + ": " + (error is CheckFailed ? error.Message : error.ToString()));
                }
            }
            Console.WriteLine((tests.Count - failed) + " passed, " + failed + " failed, of " + tests.Count);
            if (Environment.GetEnvironmentVariable("DLT645_LEAK_CHECK") == "1" && !LeakCheck())
                failed++;
            return failed == 0 && tests.Count > 0 ? 0 : 1;
        }
    }
}
