"""The examples of python/README.md, its ```pycon blocks, run as they are
written, output and all, in one namespace from the first block on."""
from __future__ import annotations

import doctest
from pathlib import Path

README = Path(__file__).resolve().parents[1] / "README.md"


def pycon_blocks(text: str):
    blocks, inside = [], None
    for line in text.split("\n"):
        if inside is None and line.strip() == "```pycon":
            inside = []
        elif inside is not None and line.strip() == "```":
            blocks.append("\n".join(inside))
            inside = None
        elif inside is not None:
            inside.append(line)
    return blocks


def test_readme_examples_run():
    blocks = pycon_blocks(README.read_text(encoding="utf-8"))
    assert blocks
    test = doctest.DocTestParser().get_doctest("\n\n".join(blocks), {}, "README.md",
                                               str(README), 0)
    runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS)
    runner.run(test)
    assert runner.failures == 0 and runner.tries == len(test.examples) > 0
