// The assembly's version against the library's: catalog.json carries the one
// version of the build, and the assembly states it too.
namespace Dlt645_1997.Tests
{
    public static class VersionTests
    {
        [Test]
        public static void AssemblyVersionIsTheLibrarys()
        {
            System.Version assembly = typeof(Dlt645).Assembly.GetName().Version;
            Check.Equal(Dlt645.Version, assembly.Major + "." + assembly.Minor + "." + assembly.Build,
                        "AssemblyVersion in src/AssemblyInfo.cs");
        }
    }
}
