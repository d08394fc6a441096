#!/usr/bin/env python3
"""Prints why each test that CTest skipped was skipped, from its log.

Usage: skipped_reasons.py Testing/Temporary/LastTest.log.tmp

CTest runs it after the tests (CTestCustom.cmake), so that the reason shows in
the test command's own output and not only with ctest -V: GoogleTest's
"FILE:LINE: Skipped" and the line after it, or a script's "SKIPPED: ..." line.
It reads the log of the run that is ending, which CTest names LastTest.log only
once this has run.
"""
import re
import sys


def main():
    try:
        with open(sys.argv[1], encoding="utf-8", errors="replace") as f:
            log = f.read()
    except OSError:
        return
    reasons = []
    for block in re.split(r"\n-{58}\n\n", log):
        test = re.search(r'^\d+/\d+ Test: (.*)$', block, re.M)
        if test is None:
            continue
        name = test.group(1).split("  #")[0].strip()
        gtest = re.search(r": Skipped\n(.*)\n\[  SKIPPED \]", block)
        script = re.search(r"^SKIPPED: (.*)$", block, re.M)
        if gtest:
            reasons.append((name, gtest.group(1).strip() or "(no reason given)"))
        elif script:
            reasons.append((name, script.group(1).strip()))
    if reasons:
        print("Skipped, and why:")
        for name, reason in reasons:
            print("  %s: %s" % (name, reason))


if __name__ == "__main__":
    main()
