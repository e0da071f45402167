#!/usr/bin/env python3
"""Converts every hostile case of hostile_files.py to CSV with
calcora-convert and reports, per case, the wall time, the peak resident
memory and the converter's message; a case fails when the message lacks the
words the table expects, or when it takes longer or more memory than the
table allows. The cases are built into --work (a temporary folder by
default) and kept there for the next run.

usage: run_hostile.py --convert BUILD/bin/calcora-convert [--work DIR] [--messages-only] [CASE...]
"""
import argparse
import os
import resource
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hostile_files  # noqa: E402

# No case may take the machine down while it is measured.
MEMORY_CEILING = 6 << 30


def limit_memory():
    resource.setrlimit(resource.RLIMIT_AS, (MEMORY_CEILING, MEMORY_CEILING))


def run(convert, path, out, ceiling=True):
    """Exit status, wall seconds, peak resident MiB and the message."""
    start = time.monotonic()
    with tempfile.TemporaryFile("w+") as err:
        proc = subprocess.Popen([convert, "--to", "csv", path, out], stdout=subprocess.DEVNULL, stderr=err,
                                preexec_fn=limit_memory if ceiling else None)
        _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = os.waitstatus_to_exitcode(status)
        seconds = time.monotonic() - start
        err.seek(0)
        message = " ".join(err.read().split())
    return proc.returncode, seconds, usage.ru_maxrss // 1024, message


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--convert", required=True)
    parser.add_argument("--work")
    parser.add_argument("--messages-only", action="store_true", help="check the messages, not time and memory")
    # AddressSanitizer reserves terabytes of address space for its shadow
    # memory, which no address-space ceiling leaves room for.
    parser.add_argument("--no-ceiling", action="store_true", help="run without the address-space ceiling")
    parser.add_argument("cases", nargs="*")
    args = parser.parse_args()
    work = args.work or tempfile.mkdtemp(prefix="hostile-")
    hostile_files.build(work, args.cases)
    failures = 0
    print("%-22s %6s %9s  %s" % ("case", "s", "peak MiB", "message"))
    for name, _, expected, max_seconds, max_mib in hostile_files.CASES:
        if args.cases and name not in args.cases:
            continue
        out = os.path.join(work, name + ".out.csv")
        code, seconds, peak, message = run(args.convert, os.path.join(work, name), out, not args.no_ceiling)
        problems = []
        if code < 0 or code > 2:
            problems.append("crashed (%d)" % code)
        if expected and expected.lower() not in message.lower():
            problems.append("message lacks \"%s\"" % expected)
        if not args.messages_only and seconds > max_seconds:
            problems.append("over %d s" % max_seconds)
        if not args.messages_only and peak > max_mib:
            problems.append("over %d MiB" % max_mib)
        failures += bool(problems)
        print("%-22s %6.1f %9d  %s%s" % (name, seconds, peak, message[:160] or "(converted)",
                                         "  FAIL: " + "; ".join(problems) if problems else ""))
        if os.path.exists(out):
            os.remove(out)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
