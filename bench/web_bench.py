#!/usr/bin/python3
"""The page in headless Chromium against the native Linux run on the same
contests, 1,000,000 and 10,000,000 contestants and one of a gigabyte: prints
for each the native run's time and peak memory, and the page's time from the
file chosen to the Save link shown (timed in the page, and as WebDriver sees
it) and to the table shown, the longest the page's own thread was held
meanwhile, and the peak memory of Chromium's processes (the page's renderer,
which holds the worker, and the browser, which holds results.dat's Blob).
Each size in a fresh browser, so that the peaks are its own.

Usage: bench/web_bench.py build-web/contest-scorer.html build/contest-scorer [RUNS]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
import web_page_test  # noqa: E402  (the page's driver)

# The longest gap between ticks of a 10 ms timer on the page's thread.
PAUSE_PROBE = """
window.longestPause = 0;
let last = performance.now();
setInterval(() => {
  const now = performance.now();
  window.longestPause = Math.max(window.longestPause, now - last);
  last = now;
}, 10);
"""
# The page's own times, from the chooser's change to the Save link shown:
# what an organiser waits for, without WebDriver's round trips and polling.
# (Where results.dat is more than the browser keeps, to the note saying so.)
LINK_PROBE = """
window.chosenAt = 0;
window.linkedAt = [];
document.addEventListener('change', (event) => {
  if (event.target.id === 'contest') window.chosenAt = performance.now();
}, true);
new MutationObserver(() => {
  const save = document.getElementById('save');
  const note = document.getElementById('note');
  // Where results.dat is more than the browser keeps, the note says so, with no link.
  if ((/^blob:/.test(save.getAttribute('href')) && !save.hidden) ||
      (note && note.textContent.includes('more than this browser keeps'))) {
    window.linkedAt.push(performance.now());
  }
}).observe(document, { subtree: true, childList: true, attributes: true,
                       attributeFilter: ['href', 'hidden'] });
"""


def write_contest(path, count):
    with open(path, "w") as f:
        f.write("%d\n" % count)
        for start in range(0, count, 100000):
            f.write("".join("Contestant%d %g 8 7.25 6.5 %d\n" % (i, 9.5 - i % 3, i % 11)
                            for i in range(start, min(count, start + 100000))))


def native(scorer, folder):
    """The native run's seconds and peak resident memory, in MB (by
    /usr/bin/time, which measures the program alone: a child of Python's
    keeps the forked Python's peak through the exec)."""
    started = time.perf_counter()
    subprocess.run([scorer], cwd=folder, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   check=True)
    took = time.perf_counter() - started
    with tempfile.NamedTemporaryFile("r") as report:
        subprocess.run(["/usr/bin/time", "-o", report.name, "-f", "%M", scorer], cwd=folder,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, check=True)
        peak = int(report.read().split()[-1]) / 1024
    return took, peak


def chromium_peaks(service_pid):
    """The peak resident memory (MB) of the renderers and of the browser."""
    children = {}
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % pid) as f:
                parent = int(f.read().rsplit(")", 1)[1].split()[1])
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                command = f.read().replace(b"\0", b" ")  # Chromium may rewrite it as one
            with open("/proc/%s/status" % pid) as f:
                peak = next(int(l.split()[1]) for l in f if l.startswith("VmHWM:")) / 1024
        except (OSError, StopIteration, IndexError, ValueError):
            continue
        children[int(pid)] = (parent, command, peak)
    family = {service_pid}
    for _ in range(6):
        family |= {pid for pid, (parent, _, _) in children.items() if parent in family}
    renderer = max([peak for pid, (_, command, peak) in children.items()
                    if pid in family and b"--type=renderer" in command] or [0])
    browser = max([peak for pid, (_, command, peak) in children.items()
                   if pid in family and b"chromium" in command and b"--type=" not in command]
                  or [0])
    return renderer, browser


def in_page(path, runs, scratch):
    downloads = os.path.join(scratch, "downloads")
    os.makedirs(downloads, exist_ok=True)
    driver = web_page_test.browser(downloads)
    try:
        page = web_page_test.Page(driver, downloads, before=PAUSE_PROBE + LINK_PROBE)
        loaded = chromium_peaks(driver.service.process.pid)
        time.sleep(1)  # as an organiser takes a moment to choose
        saved, linked, tabled, scoring, pauses = [], [], [], [], []
        first = None
        for _ in range(runs):
            driver.execute_script("window.longestPause = 0")
            started = time.perf_counter()
            note = page.choose(path)
            saved.append(time.perf_counter() - started)
            linked.append(driver.execute_script(
                "return (window.linkedAt.find((t) => t > window.chosenAt) - window.chosenAt)"
                " / 1000"))
            if not note.startswith("Scored "):
                raise AssertionError(note)
            kept = "is more than this browser keeps" not in note
            scoring.append(float(note.split(", in ")[1].split(" ms")[0]) / 1000)
            page.wait_for_table()
            tabled.append(time.perf_counter() - started)
            pauses.append(driver.execute_script("return window.longestPause") / 1000)
            # The peaks of the first run, before later ones add theirs
            # (each run's results stay until the page lets them go).
            first = first or chromium_peaks(driver.service.process.pid)
    finally:
        driver.quit()
    return (statistics.median(saved), statistics.median(linked), linked[0],
            statistics.median(scoring), statistics.median(tabled), max(pauses), loaded, first,
            kept)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    web_page_test.PAGE = os.path.abspath(sys.argv[1])
    scorer = os.path.abspath(sys.argv[2])
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    sizes = [("1,000,000 contestants", 1000000, runs), ("10,000,000 contestants", 10000000, runs),
             ("a gigabyte", 34500000, 1)]
    for what, count, times in sizes:
        with tempfile.TemporaryDirectory() as scratch:
            path = os.path.join(scratch, "corvanta.dat")
            write_contest(path, count)
            size = os.path.getsize(path)
            runs_native = [native(scorer, scratch) for _ in range(times)]
            took = statistics.median(t for t, _ in runs_native)
            peak = max(p for _, p in runs_native)
            results = os.path.getsize(os.path.join(scratch, "results.dat"))
            (saved, linked, first, scoring, tabled, pause, loaded, peaks,
             kept) = in_page(path, times, scratch)
        print("%s (%d contestants, %.1f MB), median of %d:" % (what, count, size / 1e6, times))
        print("  native run (the whole process):        %7.3f s   peak %7.1f MB" % (took, peak))
        print("  page, chosen to results.dat's link:    %7.3f s   (%.1fx native; the first "
              "after the page loaded, %.3f s, %.1fx)" % (linked, linked / took, first,
                                                         first / took))
        print("  the same, as WebDriver sees it:        %7.3f s   (with its round trips)" % saved)
        print("  page, the scoring alone (in the worker): %5.3f s   (%.1fx native)"
              % (scoring, scoring / took))
        print("  page, chosen to the table shown:       %7.3f s" % tabled)
        print("  page's own thread held at most:        %7.3f s" % pause)
        print("  Chromium's peak memory, the page loaded: renderer %6.1f MB, browser %6.1f MB"
              % loaded)
        print("  and after the first run:                  renderer %6.1f MB, browser %6.1f MB"
              % peaks)
        print("  (results.dat: %.1f MB%s)" % (results / 1e6, "" if kept else
                                              ", more than the browser keeps to save"))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
