#!/usr/bin/python3
"""A million contestants in the page, in headless Chromium, against the
native Linux run on the same file: prints the figures, the median of a few
runs each, and their ratio. The page's figure is from the file chosen to the
results shown (reading the file into the page, scoring, making the link); the
native one the whole process, results.dat replaced.

Usage: bench/web_bench.py build-web/contest-scorer.html build-test/contest-scorer [RUNS]
"""
import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
import web_page_test  # noqa: E402  (the page's driver)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    web_page_test.PAGE = os.path.abspath(sys.argv[1])
    scorer = os.path.abspath(sys.argv[2])
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    contest = web_page_test.large_contest(1000000)
    native = [web_page_test.console_run(scorer, contest)[4] for _ in range(runs)]
    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "corvanta.dat")
        with open(path, "wb") as f:
            f.write(contest)
        downloads = os.path.join(scratch, "downloads")
        os.mkdir(downloads)
        driver = web_page_test.browser(downloads)
        try:
            page = web_page_test.Page(driver, downloads)
            in_page, scoring = [], []
            for _ in range(runs):
                started = time.perf_counter()
                note = page.choose(path)
                in_page.append(time.perf_counter() - started)
                scoring.append(float(note.split(", in ")[1].split(" ms")[0]) / 1000)
        finally:
            driver.quit()
    print("1,000,000 contestants (%.1f MB), median of %d runs:" % (len(contest) / 1e6, runs))
    print("  native run (the whole process):      %6.3f s" % statistics.median(native))
    print("  in the page, chosen to shown:        %6.3f s  (%.1fx native)"
          % (statistics.median(in_page), statistics.median(in_page) / statistics.median(native)))
    print("  in the page, the scoring alone:      %6.3f s  (%.1fx native)"
          % (statistics.median(scoring), statistics.median(scoring) / statistics.median(native)))


if __name__ == "__main__":
    main()
