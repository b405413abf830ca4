"""What the tests share: the dlt645 tool to compare with (DLT645_TOOL, or
dlt645 on PATH) and the frame table of the tool's tests. The tests import
dlt645_1997 as installed: run them from outside the source tree."""
from __future__ import annotations

import json
import os
import shutil
from pathlib import Path
from typing import Dict

import pytest

from support import Tool

SOURCE = Path(__file__).resolve().parents[2]
FRAME_TABLE = SOURCE / "tests" / "frames" / "replies.json"


@pytest.fixture(scope="session")
def tool() -> Tool:
    path = os.environ.get("DLT645_TOOL") or shutil.which("dlt645")
    if not path:
        pytest.skip("no dlt645 tool to compare with (set DLT645_TOOL)")
    return Tool(path)


@pytest.fixture(scope="session")
def frame_table() -> Dict:
    with open(FRAME_TABLE, encoding="utf-8") as table:
        return json.load(table)
