// The assembly's name and version (the version of project() in CMakeLists.txt, which a
// test compares with catalog.json's), and its tests' view of the internals.
using System.Reflection;
using System.Runtime.CompilerServices;

[assembly: AssemblyTitle("Dlt645_1997")]
[assembly: AssemblyDescription("DL/T 645-1997 meter frames in .NET, over the dlt645 library")]
[assembly: AssemblyVersion("0.2.0.0")]
[assembly: InternalsVisibleTo("Dlt645_1997.Tests")]
