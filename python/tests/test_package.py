"""The package as installed: imported from outside the source tree, written
for Python 3.9, and the library found where it says it looks."""
from __future__ import annotations

import ast
import ctypes.util
import os
import subprocess
import sys
from pathlib import Path

import pytest

import dlt645_1997
from dlt645_1997 import _loader

SOURCE = Path(__file__).resolve().parents[2]
PACKAGE = Path(dlt645_1997.__file__).resolve().parent


def test_the_installed_package_is_imported_not_the_sources():
    assert SOURCE / "python" not in PACKAGE.parents
    assert PACKAGE.parent.name in ("site-packages", "dist-packages")
    assert (PACKAGE / "py.typed").is_file()
    assert (PACKAGE / "catalog.json").is_file()


def test_modules_parse_as_python_3_9():
    for module in sorted(PACKAGE.glob("*.py")):
        ast.parse(module.read_text(encoding="utf-8"), str(module), feature_version=(3, 9))


def test_the_version_is_the_librarys_project_version():
    assert dlt645_1997.__version__ == dlt645_1997._catalog.CATALOG.version
    assert dlt645_1997.__version__.count(".") == 2


def test_the_library_named_by_the_environment_comes_first():
    assert os.environ.get(_loader.ENVIRONMENT) in (None, dlt645_1997.LIBRARY_PATH)
    if os.environ.get(_loader.ENVIRONMENT) is None and (PACKAGE / _loader._PACKAGED[0]).exists():
        # The wheel's own copy: a real file, not a link.
        assert Path(dlt645_1997.LIBRARY_PATH) == PACKAGE / _loader._PACKAGED[0]
        assert not Path(dlt645_1997.LIBRARY_PATH).is_symlink()


def test_a_named_library_that_cannot_load_is_an_import_error():
    environment = dict(os.environ, DLT645_LIBRARY="/nonexistent/libdlt645.so.0")
    done = subprocess.run([sys.executable, "-c", "import dlt645_1997"], capture_output=True,
                          text=True, env=environment, check=False, timeout=60)
    assert done.returncode != 0
    assert "LibraryNotFound: DLT645_LIBRARY=/nonexistent/libdlt645.so.0 cannot be loaded" in \
        done.stderr


def test_nowhere_to_find_the_library_names_every_place(monkeypatch):
    monkeypatch.delenv(_loader.ENVIRONMENT, raising=False)
    monkeypatch.setattr(_loader, "_PACKAGED", ("libdlt645-absent.so",))
    monkeypatch.setattr(ctypes.util, "find_library", lambda name: None)
    with pytest.raises(dlt645_1997.LibraryNotFound) as raised:
        _loader.load()
    text = str(raised.value)
    assert "DLT645_LIBRARY (not set)" in text
    assert str(PACKAGE / "libdlt645-absent.so") + " (not there)" in text
    assert "find_library('dlt645') found none" in text
    assert isinstance(raised.value, ImportError)
