"""The build of dlt645-1997 beyond pyproject.toml: where the generated
catalogue comes from, the version it carries, and a wheel marked for its
platform when it holds the shared library.

catalog.json is written at build time by the C++ catalogue's program. The
build tree stages it beside the sources with the library (CMake target
dlt645_python, in build/PRESET/python/stage); built from python/ itself the
package takes it from DLT645_CATALOG, or from an installed dlt645
(PREFIX/share/dlt645/catalog.json, PREFIX from pkg-config) and then uses that
installed library at run time.
"""
import json
import os
import shutil
import subprocess
from pathlib import Path

from setuptools import setup
from setuptools.command.build_py import build_py
from setuptools.dist import Distribution

try:
    from wheel.bdist_wheel import bdist_wheel
except ImportError:  # no wheel package: only the source is built
    bdist_wheel = None

HERE = Path(__file__).resolve().parent
PACKAGE = HERE / "src" / "dlt645_1997"
LIBRARIES = ("libdlt645.so.0", "dlt645.dll")


def installed_catalog():
    try:
        prefix = subprocess.run(["pkg-config", "--variable=prefix", "dlt645"], check=True,
                                capture_output=True, text=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return None
    candidate = Path(prefix) / "share" / "dlt645" / "catalog.json"
    return candidate if candidate.is_file() else None


def catalog_file():
    named = os.environ.get("DLT645_CATALOG")
    for candidate in (Path(named) if named else None, PACKAGE / "catalog.json",
                      installed_catalog()):
        if candidate is not None and candidate.is_file():
            return candidate
    raise SystemExit(
        "dlt645-1997: no catalog.json. Build the package from the build tree "
        "(cmake --build --preset release --target dlt645_python, then build "
        "build/release/python/stage), install dlt645 so that pkg-config finds it, "
        "or set DLT645_CATALOG to the file.")


CATALOG = catalog_file()
BUNDLED = any((PACKAGE / name).is_file() for name in LIBRARIES)


class BuildPy(build_py):
    """Puts catalog.json into the package when the sources lack it."""

    def run(self):
        super().run()
        target = Path(self.build_lib) / "dlt645_1997" / "catalog.json"
        if not target.is_file():
            target.parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(CATALOG, target)


class PlatformDistribution(Distribution):
    """A package that carries the shared library is bound to its platform."""

    def has_ext_modules(self):
        return BUNDLED


commands = {"build_py": BuildPy}
if bdist_wheel is not None:
    class PlatformWheel(bdist_wheel):
        """py3-none-PLATFORM: pure Python over ctypes, for any Python 3.9 or
        newer, but holding the library of one platform."""

        def finalize_options(self):
            super().finalize_options()
            self.root_is_pure = not BUNDLED

        def get_tag(self):
            python, abi, platform = super().get_tag()
            return ("py3", "none", platform) if BUNDLED else (python, abi, platform)

    commands["bdist_wheel"] = PlatformWheel

with open(CATALOG, encoding="utf-8") as catalog:
    VERSION = json.load(catalog)["version"]

setup(version=VERSION, cmdclass=commands, distclass=PlatformDistribution)
