"""What the end-to-end scripts of the tool share: a failed check ends the
case with its reason, and a case runs with every process it started stopped
by its own id when it ends, however it ends."""
import sys


def fail(what):
    print("FAIL:", what)
    sys.exit(1)


def check(condition, what):
    if not condition:
        fail(what)


def run_case(namespace, case, started, wait):
    """Runs the function case_CASE of the script's names; then kills each
    process of `started` that still runs and waits for it, at most `wait`
    seconds."""
    cases = {name[5:]: f for name, f in namespace.items() if name.startswith("case_")}
    if case not in cases:
        fail(f"no case {case}")
    try:
        cases[case]()
    finally:
        for process in started:
            if process.poll() is None:
                process.kill()
                process.wait(timeout=wait)
