"""The identifier catalogue as the build wrote it from the C++ catalogue
(catalog.json beside this module): names, units, readings and write forms of
the identifiers, the codec's item rows, the parts and ranges of written
values, the control-code names, the rates and the frame constants. Lookups go
by the runs the file holds, which the catalogue itself resolved (first match
wins, block scope), so no table is repeated here."""
from __future__ import annotations

import json
from bisect import bisect_right
from pathlib import Path
from typing import Any, Dict, List, Optional

DATA_FILE = Path(__file__).resolve().parent / "catalog.json"

Row = Dict[str, Any]


class _Runs:
    """[first, last, value] runs, sorted and disjoint."""

    def __init__(self, runs: List[List[int]]) -> None:
        self._firsts = [run[0] for run in runs]
        self._lasts = [run[1] for run in runs]
        self._values = [run[2] for run in runs]

    def get(self, identifier: int) -> Optional[int]:
        at = bisect_right(self._firsts, identifier) - 1
        if at >= 0 and identifier <= self._lasts[at]:
            return self._values[at]
        return None


class Catalog:
    def __init__(self, data: Dict[str, Any]) -> None:
        self.version: str = data["version"]
        self.frame: Dict[str, int] = data["frame"]
        self.identifiers: Dict[str, Any] = data["identifiers"]
        self.rows: List[Row] = data["rows"]
        self.item_rows: List[Row] = data["item_rows"]
        self.value_parts: List[Row] = data["value_parts"]
        self.parts: Dict[str, Row] = {part["name"]: part for part in data["parts"]}
        self.functions: Dict[int, Row] = {row["code"]: row for row in data["functions"]}
        self.rates: List[Row] = data["rates"]
        self.row_runs: List[List[int]] = data["row_runs"]
        self._row_runs = _Runs(self.row_runs)
        self._item_runs = _Runs(data["item_runs"])
        self._digit_runs = _Runs(data["write_digits"])
        self._value_part_runs = _Runs(data["value_part_runs"])

    def find(self, identifier: int) -> Optional[Row]:
        """The catalogue row that names the identifier."""
        index = self._row_runs.get(identifier)
        return None if index is None else self.rows[index]

    def item_row(self, identifier: int) -> Optional[Row]:
        """The codec's item row of a reply identifier: layout and scale."""
        index = self._item_runs.get(identifier)
        return None if index is None else self.item_rows[index]

    def write_digits(self, identifier: int) -> int:
        """Digits of a written number as the meter holds it; 0 where the
        value is no single number of decimal digits."""
        return self._digit_runs.get(identifier) or 0

    def value_parts_of(self, identifier: int) -> Optional[Row]:
        index = self._value_part_runs.get(identifier)
        return None if index is None else self.value_parts[index]

    def write_row(self, identifier: int) -> Optional[Row]:
        row = self.find(identifier)
        return row if row is not None and row["write"] != "none" else None

    def rate_of_code(self, code: int) -> int:
        for rate in self.rates:
            if rate["code"] == code:
                return int(rate["bits_per_second"])
        return 0

    def code_of_rate(self, bits_per_second: int) -> int:
        for rate in self.rates:
            if rate["bits_per_second"] == bits_per_second:
                return int(rate["code"])
        return 0


def _load() -> Catalog:
    with open(DATA_FILE, encoding="utf-8") as data_file:
        return Catalog(json.load(data_file))


CATALOG = _load()
