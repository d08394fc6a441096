#!/usr/bin/python3
"""The page in headless Chromium, driven as an organiser would: a contest
file chosen, what the page shows read, results.dat saved by its link. Each
contest of a table gives the Linux build's results.dat bytes (or, with the
Windows line ends chosen, those bytes with CR LF) and its standard error and
output as text; a broken file gives the report and no link. The results
table against results.dat (places, the dropped scores), its orders, search,
copy and print; every edit a hint proposes applied by its button until the
contest scores, and the mended corvanta.dat scored by the Linux build; the
same file chosen twice; the report on a phone's width and in dark mode; a
failure and a cancel leave nothing of the contest before; a browser whose
workers cannot start workers gives the same bytes. The page makes no
request but for itself. Results that the browser cannot keep are said, no
link offered, and written to a file chosen where the browser can.

Usage: web_page_test.py PAGE.html [LINUX_SCORER [TEST...]]
Without LINUX_SCORER (or where it is missing) the Linux build is made from
the same sources. Screenshots of a good and a broken run are left beside the
page (page-good.png, page-broken.png).
"""
import base64
import decimal
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select, WebDriverWait

PAGE = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else ""
LINUX = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else ""


def linux_build():
    """The Linux scorer to compare with: the one named, or one built here."""
    if LINUX and os.access(LINUX, os.X_OK):
        return LINUX
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = os.path.join(os.path.dirname(PAGE), "linux-reference")
    for command in (["cmake", "-S", source, "-B", build, "-DCONTEST_SCORER_TESTS=OFF",
                     "-DCMAKE_TOOLCHAIN_FILE="],
                    ["cmake", "--build", build, "--target", "contest-scorer", "-j", "4"]):
        subprocess.run(command, check=True, capture_output=True, stdin=subprocess.DEVNULL,
                       env=dict(os.environ, CC="", CXX=""))
    return os.path.join(build, "contest-scorer")


def large_contest(count):
    lines = ["%d" % count] + ["Contestant%d %g 8 7.25 6.5 %d" % (i, 9.5 - i % 3, i % 11)
                              for i in range(count)]
    return ("\n".join(lines) + "\n").encode()


# Each contest, named for what it shows.
CONTESTS = {
    "valid": b"3\nDana 9.5 8 7 6.5 10\nLee 5 5 5 5 5\nKai 10 9 8 7 11\n",
    "broken": b"3\nMary Ann 9 8 7 6 5\nLee 5 5 5 5\nKai 1 2 x 4 5\n",
    "empty": b"",
    "byte order mark": b"\xef\xbb\xbf2\r\nDana 9.5 8 7 6.5 10\r\nLee 5 5 5 5 5\r\n",
    "CR LF": b"2\r\nDana 9.5 8 7 6.5 10\r\nLee 5 5 5 5 5\r\n",
    "UTF-8 names": "2\nZoë 9 8 7 6 5\n王芳 1 2 3 4 5\n".encode(),
    "a name that shows as nothing": "1\nAn\u200bn 9 8 7 6 5\n".encode(),
    "more than the count": b"1\nDana 9 8 7 6 5\nLee 5 5 5 5 5\n",
    "a decimal comma": b"1\nDana 9,5 8 7 6 5\n",
    "a million contestants": large_contest(1000000),
}


def expected_rows(contest, results):
    """The table's rows as they should read, in file order: the five scores
    as written and the values they count for (0 outside 0 to 10) from the
    contest, the final from results.dat, the place by competition ranking
    on the final as written."""
    words = contest.decode("utf-8", "replace").split()
    count = int(words[0])
    finals = [line.rsplit(" ", 1)[1] for line in results.decode("utf-8", "replace").splitlines()]
    rows = []
    for i in range(count):
        name, *scores = words[1 + 6 * i:7 + 6 * i]
        values = [float(w) if 0 <= float(w) <= 10 else 0.0 for w in scores]
        rows.append({"number": i, "name": name, "scores": scores, "values": values,
                     "final": finals[i]})
    for row in rows:
        row["place"] = str(1 + sum(1 for other in rows
                                   if decimal.Decimal(other["final"]) > decimal.Decimal(row["final"])))
    return rows


def by_place(rows):
    return sorted(rows, key=lambda row: (-decimal.Decimal(row["final"]), row["number"]))


def as_tsv(rows):
    lines = ["Place\tName\tScore 1\tScore 2\tScore 3\tScore 4\tScore 5\tFinal"]
    lines += ["\t".join([row["place"], row["name"]] + row["scores"] + [row["final"]])
              for row in rows]
    return "\n".join(lines) + "\n"


# Contests whose tables are checked against results.dat, named for what
# they show.
TABLES = {
    "ties": b"5\nAda 9 8 8 8 1\nBo 9 9 9 9 9\nCy 1 9 9 9 10\nDi 8 8 8 8 8\nEd 0 0 0 0 0\n",
    "out-of-range scores": b"3\nKai 10 9 8 7 11\nNed -1 5 5 5 12\nOla 9.5 8 7 6.5 10\n",
    "one contestant": b"1\nSolo 7.25 6.5 9 8 7\n",
    "UTF-8 names": "2\nZo\u00eb 9 8 7 6 5\n\u738b\u82b3 1 2 3 4 5\n".encode(),
    "1,000 contestants": large_contest(1000),
}

# Broken contests, each with the contest meant, which following every edit
# the hints propose must give (the contest's line ends and encoding kept).
MENDS = {
    "a name in two words": (b"3\nMary Ann 9 8 7 6 5\nLee 5 5 5 5 5\nKai 1 2 3 4 5\n",
                            b"3\nMary_Ann 9 8 7 6 5\nLee 5 5 5 5 5\nKai 1 2 3 4 5\n"),
    "a decimal comma, CR LF": (b"2\r\nDana 9,5 8 7 6.5 10\r\nLee 5 5 5 5 5\r\n",
                               b"2\r\nDana 9.5 8 7 6.5 10\r\nLee 5 5 5 5 5\r\n"),
    "a decimal comma, a byte order mark, a UTF-8 name": (
        "\ufeff2\r\nZo\u00eb 9 8 7 6 5\r\nLee 5,5 5 5 5 5\r\n".encode(),
        "\ufeff2\r\nZo\u00eb 9 8 7 6 5\r\nLee 5.5 5 5 5 5\r\n".encode()),
    "a decimal comma, CR alone": (b"2\rDana 9,5 8 7 6.5 10\rLee 5 5 5 5 5\r",
                                  b"2\rDana 9.5 8 7 6.5 10\rLee 5 5 5 5 5\r"),
    "more than the count": (b"1\nDana 9 8 7 6 5\nLee 5 5 5 5 5\n",
                            b"2\nDana 9 8 7 6 5\nLee 5 5 5 5 5\n"),
    "column titles": (b"2\nName J1 J2 J3 J4 J5\nDana 9 8 7 6 5\nLee 5 5 5 5 5\n",
                      b"2\nDana 9 8 7 6 5\nLee 5 5 5 5 5\n"),
    "no count": (b"Dana 9 8 7 6 5\nLee 5 5 5 5 5\n", b"2\nDana 9 8 7 6 5\nLee 5 5 5 5 5\n"),
}

# Made to fail as a worker that runs out of memory does, or to never answer,
# for a file of these names.
FAILING_WORKER = """
(() => {
  const Real = window.Worker;
  window.Worker = class extends Real {
    postMessage(message) {
      if (message && message.type === 'score' && message.name === 'fails.dat') {
        this.terminate();
        setTimeout(() => this.onerror({ message: 'RuntimeError: Aborted(OOM)',
                                        preventDefault() {} }), 50);
      } else if (!(message && message.type === 'score' && message.name === 'hangs.dat')) {
        super.postMessage(message);
      }
    }
  };
})();
"""

# Workers that cannot start workers of their own (as in browsers before
# nested workers): the scorer's worker then reads the slices and makes the
# Blobs itself.
NO_NESTED_WORKERS = """
(() => {
  const made = URL.createObjectURL;
  URL.createObjectURL = (blob) => made(blob.type !== 'text/javascript' ? blob :
      new Blob(['self.Worker = undefined;\\n', blob], { type: blob.type }));
})();
"""

# A browser that does not keep results.dat's Blob (as Chromium does not
# past some hundreds of megabytes): reading it fails.
RESULTS_NOT_KEPT = """
(() => {
  // In the scorer's worker and in those it starts, which make the Blobs.
  const broken = '(' + (() => {
    Blob.prototype.text = () => Promise.reject(new DOMException('not kept', 'NotReadableError'));
    const made = URL.createObjectURL;
    URL.createObjectURL = (blob) => made(blob.type !== 'text/javascript' ? blob :
        new Blob([broken, blob], { type: blob.type }));
  }).toString() + ')();\\n';
  const made = URL.createObjectURL;
  URL.createObjectURL = (blob) => made(blob.type !== 'text/javascript' ? blob :
      new Blob(['const broken = ' + JSON.stringify(broken) + ';\\n' + broken, blob],
               { type: blob.type }));
})();
"""

# A save picker that answers at once with a file of the origin's own (the
# page served from 127.0.0.1, where the browser gives it private files).
PICKER = """
window.showSaveFilePicker = async (options) =>
  (await navigator.storage.getDirectory()).getFileHandle(options.suggestedName,
                                                         { create: true });
"""

# The SHA-256 of the file the picker above gave, as hex.
PICKED_FILE_DIGEST = """
const done = arguments[arguments.length - 1];
(async () => {
  const file = await (await (await navigator.storage.getDirectory())
      .getFileHandle('results.dat')).getFile();
  const digest = await crypto.subtle.digest('SHA-256', await file.arrayBuffer());
  return [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('');
})().then(done, (error) => done(String(error)));
"""


def contrast(a, b):
    """The contrast ratio of two CSS rgb() colours."""
    def luminance(colour):
        channels = [int(c) / 255
                    for c in colour[colour.index("(") + 1:].rstrip(")").split(",")[:3]]
        linear = [c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
        return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]
    high, low = sorted((luminance(a), luminance(b)), reverse=True)
    return (high + 0.05) / (low + 0.05)


def console_run(scorer, contest):
    """What the Linux build gives for `contest`: status, results.dat, stderr
    and stdout."""
    with tempfile.TemporaryDirectory() as directory:
        with open(os.path.join(directory, "corvanta.dat"), "wb") as f:
            f.write(contest)
        started = time.perf_counter()
        done = subprocess.run([scorer], cwd=directory, stdin=subprocess.DEVNULL,
                              capture_output=True)
        took = time.perf_counter() - started
        results = os.path.join(directory, "results.dat")
        saved = None
        if os.path.exists(results):
            with open(results, "rb") as f:
                saved = f.read()
        return done.returncode, saved, done.stderr.decode(), done.stdout.decode(), took


def browser(downloads):
    options = Options()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for flag in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--window-size=1000,900"]:
        options.add_argument(flag)
    if os.geteuid() == 0:  # Chromium will not start as root with its sandbox
        options.add_argument("--no-sandbox")
    options.add_experimental_option("prefs", {"download.default_directory": downloads,
                                              "download.prompt_for_download": False})
    options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
    service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
    return webdriver.Chrome(service=service, options=options)


class Page:
    """The page, loaded from disk, and what it shows."""

    def __init__(self, driver, downloads, before=None, url=None):
        self.driver = driver
        self.downloads = downloads
        if before:
            self.injected = driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                                   {"source": before})["identifier"]
        driver.get(url or "file://" + PAGE)
        if before:
            driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                   {"identifier": self.injected})
        self.wait_for_note("Choose the contest file")

    def element(self, name):
        return self.driver.find_element(By.ID, name)

    def wait_for_note(self, *starts, seconds=120):
        WebDriverWait(self.driver, seconds, poll_frequency=0.05).until(
            lambda d: any(self.element("note").text.startswith(s) for s in starts))
        return self.element("note").text

    def choose(self, path):
        """Chooses the file and returns the note once it is scored."""
        # Cleared first: the same file chosen again is a change too.
        self.driver.execute_script("document.getElementById('note').textContent = '';"
                                   "document.getElementById('contest').value = ''")
        self.element("contest").send_keys(path)
        return self.wait_for_note("Scored ", "Not scored: ")

    def choose_as_is(self, path):
        """Chooses the file as a person does, the chooser as it was left."""
        self.driver.execute_script("document.getElementById('note').textContent = ''")
        self.element("contest").send_keys(path)
        return self.wait_for_note("Scored ", "Not scored: ")

    def shows(self):
        """How many times the page has shown the table."""
        return int(self.driver.execute_script(
            "return document.getElementById('table').dataset.shows || 0"))

    def wait_for_table(self, first=0, after=-1):
        """The table's rows once they show the page from row `first`, shown
        since the `after`th time."""
        WebDriverWait(self.driver, 120, poll_frequency=0.05).until(
            lambda d: d.execute_script(
                "const t = document.getElementById('table');"
                "return !t.hidden && t.dataset.first === String(arguments[0]) &&"
                " Number(t.dataset.shows) > arguments[1]", first, after))
        return self.driver.execute_script("""
            return [...document.querySelectorAll('#rows tr')].map((tr) => {
              const cells = [...tr.children];
              const scores = cells.slice(2, 7);
              return {place: cells[0].textContent, name: cells[1].textContent,
                      scores: scores.map((td) => td.querySelector('.value').textContent),
                      dropped: scores.map((td) => td.classList.contains('dropped')),
                      said: scores.map((td) => td.textContent),
                      final: cells[7].textContent};
            })""")

    def all_rows(self, after=-1):
        """Every row of the table, page by page, shown since the `after`th
        time."""
        rows = self.wait_for_table(0, after)
        while self.element("next").is_displayed() and self.element("next").is_enabled():
            shown = self.shows()
            self.element("next").click()
            rows += self.wait_for_table(len(rows), shown)
        return rows

    def apply_buttons(self):
        return [b for b in self.driver.find_elements(By.CSS_SELECTOR, "#mistakes button")
                if b.text.startswith("Apply")]

    def told(self):
        return self.driver.execute_script("return document.getElementById('told').textContent")

    def link(self):
        """The save link's target, or None where there is no link to follow."""
        save = self.element("save")
        return save.get_attribute("href") if save.is_displayed() else None

    def save(self, link="save", name="results.dat"):
        """results.dat (or what `link` saves) as the link saves it."""
        for old in os.listdir(self.downloads):
            os.unlink(os.path.join(self.downloads, old))
        self.element(link).click()
        saved = os.path.join(self.downloads, name)
        deadline = time.time() + 60
        while time.time() < deadline:
            if os.path.exists(saved) and not any(n.endswith(".crdownload")
                                                 for n in os.listdir(self.downloads)):
                with open(saved, "rb") as f:
                    return f.read()
            time.sleep(0.05)
        raise AssertionError("results.dat was not saved: %s" % os.listdir(self.downloads))

    def requests(self):
        """The addresses the page asked for, by Chromium's log."""
        import json
        urls = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                urls.append(message["params"]["request"]["url"])
        return urls


class WebPageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp()
        cls.downloads = os.path.join(cls.scratch, "downloads")
        os.mkdir(cls.downloads)
        cls.scorer = linux_build()
        cls.driver = browser(cls.downloads)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.scratch)

    def contest_file(self, contest):
        folder = tempfile.mkdtemp(dir=self.scratch)
        path = os.path.join(folder, "corvanta.dat")
        with open(path, "wb") as f:
            f.write(contest)
        return path

    def test_every_contest_gives_what_the_console_run_gives(self):
        page = Page(self.driver, self.downloads)
        for what, contest in CONTESTS.items():
            with self.subTest(what):
                status, results, err, out, _ = console_run(self.scorer, contest)
                note = page.choose(self.contest_file(contest))
                self.assertEqual(page.told(), err + out)
                if status == 0:
                    self.assertTrue(note.startswith("Scored corvanta.dat"), note)
                    self.assertIsNotNone(page.link())
                    self.assertEqual(page.save(), results)
                else:
                    self.assertTrue(note.startswith("Not scored: corvanta.dat"), note)
                    self.assertIsNone(page.link(), "a link after a mistake")
        self.assertEqual({u for u in page.requests() if not u.startswith(("data:", "blob:"))},
                         {"file://" + PAGE}, "a request but the page's own")

    def test_the_benchmarks_contests_give_the_linux_builds_bytes(self):
        # bench.py's usual contest and every shape: the portable conversions
        # and the plain loops give what the Linux build's SIMD paths give.
        sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                        "bench"))
        import bench
        page = Page(self.driver, self.downloads)
        contests = [("1,000,000 contestants", lambda path: bench.generate(path, 1_000_000))]
        for number, (shape, line) in enumerate(bench.SHAPES):
            contests.append((shape, lambda path, n=number, l=line: bench.shaped(path, 200_000, n, l)))
        for what, make in contests:
            with self.subTest(what):
                path = os.path.join(tempfile.mkdtemp(dir=self.scratch), "corvanta.dat")
                make(path)
                with open(path, "rb") as f:
                    _, results, _, _, _ = console_run(self.scorer, f.read())
                page.choose(path)
                # The Save link stays where it was when the table comes: a
                # click on it as the table is readied lands on it.
                where = page.element("save").rect
                page.wait_for_table()
                self.assertEqual(page.element("save").rect, where, "the Save link moved")
                self.assertTrue(page.save() == results, "results.dat differs")

    def test_workers_that_cannot_start_workers_give_the_same_bytes(self):
        page = Page(self.driver, self.downloads, before=NO_NESTED_WORKERS)
        self.assertTrue(self.driver.execute_script("return !!window.Worker"))
        for what, contest in (("a million contestants", CONTESTS["a million contestants"]),
                              ("broken", CONTESTS["broken"])):
            with self.subTest(what):
                status, results, err, out, _ = console_run(self.scorer, contest)
                page.choose(self.contest_file(contest))
                self.assertEqual(page.told(), err + out)
                if status == 0:
                    self.assertTrue(page.save() == results, "results.dat differs")
                    page.wait_for_table()
                    self.assertEqual(page.element("table").text.count("Contestant"), 100)

    def test_results_the_browser_cannot_keep_are_said_and_not_offered(self):
        _, _, err, out, _ = console_run(self.scorer, CONTESTS["valid"])
        for what, before in (("Blobs made in a worker of their own", RESULTS_NOT_KEPT),
                             ("Blobs made in the scorer's worker",
                              NO_NESTED_WORKERS + RESULTS_NOT_KEPT)):
            with self.subTest(what):
                page = Page(self.driver, self.downloads, before=before)
                note = page.choose(self.contest_file(CONTESTS["valid"]))
                self.assertRegex(note, r"^Scored corvanta.dat, in \d+ ms, in this browser, but "
                                       r"results.dat \(1 kB\) is more than this browser keeps "
                                       r"to save as a download: ")
                self.assertIsNone(page.link())
                self.assertEqual(page.told(), err, "the completion message, with nothing to save")
                page.wait_for_table()
                self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR,
                                                               "#results tbody tr")), 3)

    def test_results_more_than_the_browser_keeps_are_written_to_a_chosen_file(self):
        import functools
        import hashlib
        import http.server
        import threading
        class Quiet(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass
        handler = functools.partial(Quiet, directory=os.path.dirname(PAGE))
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        try:
            url = "http://127.0.0.1:%d/%s" % (server.server_port, os.path.basename(PAGE))
            page = Page(self.driver, self.downloads, before=RESULTS_NOT_KEPT + PICKER, url=url)
            for what in ("valid", "a million contestants"):
                with self.subTest(what):
                    _, results, err, out, _ = console_run(self.scorer, CONTESTS[what])
                    note = page.choose(self.contest_file(CONTESTS[what]))
                    self.assertIn("save it to a file below", note)
                    self.assertIsNone(page.link())
                    page.element("save-to-file").click()
                    note = page.wait_for_note("Saved results.dat", "results.dat was not saved")
                    self.assertTrue(note.startswith("Saved results.dat ("), note)
                    self.assertFalse(page.element("save-to-file").is_displayed())
                    self.assertEqual(page.told(), err + out)
                    self.assertEqual(self.driver.execute_async_script(PICKED_FILE_DIGEST),
                                     hashlib.sha256(results).hexdigest())
        finally:
            server.shutdown()
            server.server_close()

    def test_windows_line_ends_for_notepad(self):
        page = Page(self.driver, self.downloads)
        contest = CONTESTS["UTF-8 names"]
        _, results, _, _, _ = console_run(self.scorer, contest)
        page.choose(self.contest_file(contest))
        page.element("windows").click()  # scored again, with CR LF
        page.wait_for_note("Scored ")
        self.assertEqual(page.save(), results.replace(b"\n", b"\r\n"))

    def test_a_good_and_a_broken_run_as_they_look(self):
        page = Page(self.driver, self.downloads)
        for what in ("valid", "broken"):
            page.choose(self.contest_file(CONTESTS[what]))
            name = "page-good.png" if what == "valid" else "page-broken.png"
            self.driver.save_screenshot(os.path.join(os.path.dirname(PAGE), name))
        # On a phone's screen, no wider than it.
        self.driver.set_window_size(390, 844)
        self.driver.save_screenshot(os.path.join(os.path.dirname(PAGE), "page-phone.png"))
        width = self.driver.execute_script("return document.documentElement.scrollWidth")
        self.assertLessEqual(width, self.driver.execute_script("return window.innerWidth"))
        self.driver.set_window_size(1000, 900)
        # Usable from the keyboard: the chooser takes the focus by Tab.
        page = Page(self.driver, self.downloads)
        self.driver.find_element(By.TAG_NAME, "body").send_keys("\t")
        focused = self.driver.execute_script("return document.activeElement.id")
        self.assertIn(focused, ("contest", "windows", "save"))

    def scored_table(self, page, contest):
        status, results, _, _, _ = console_run(self.scorer, contest)
        self.assertEqual(status, 0)
        page.choose(self.contest_file(contest))
        return expected_rows(contest, results)

    def assert_rows(self, shown, expected):
        self.assertEqual([(r["place"], r["name"], r["scores"], r["final"]) for r in shown],
                         [(r["place"], r["name"], r["scores"], r["final"]) for r in expected])
        for row, meant in zip(shown, expected):
            # Two cells dropped, one holding a lowest value and one a highest,
            # each said in words.
            dropped = [i for i, d in enumerate(row["dropped"]) if d]
            self.assertEqual(len(dropped), 2, row)
            values = sorted(meant["values"][i] for i in dropped)
            self.assertEqual(values, [min(meant["values"]), max(meant["values"])], row)
            for i in dropped:
                self.assertIn("dropped", row["said"][i])
            for i, value in enumerate(meant["values"]):
                outside = value == 0 and float(meant["scores"][i]) != 0
                self.assertEqual("counts as 0" in row["said"][i], outside, row)

    def test_the_results_table_against_results_dat(self):
        page = Page(self.driver, self.downloads)
        for what, contest in TABLES.items():
            with self.subTest(what):
                expected = self.scored_table(page, contest)
                caption = self.driver.find_element(By.CSS_SELECTOR, "table#results caption")
                self.assertIn("corvanta.dat", caption.text)
                self.assert_rows(page.all_rows(), by_place(expected))
                shown = page.shows()
                Select(page.element("order")).select_by_value("file")
                self.assert_rows(page.all_rows(shown), expected)
                Select(page.element("order")).select_by_value("place")

    def test_the_table_copied_searched_and_printed(self):
        page = Page(self.driver, self.downloads)
        expected = self.scored_table(page, TABLES["1,000 contestants"])
        page.wait_for_table()
        self.driver.execute_script(
            "window.copied = null;"
            "navigator.clipboard.writeText = (text) => { window.copied = text; "
            "return Promise.resolve(); }")
        page.element("copy").click()
        copied = WebDriverWait(self.driver, 60).until(
            lambda d: d.execute_script("return window.copied"))
        self.assertEqual(copied, as_tsv(by_place(expected)))
        # A search by name, shown by place.
        shown = page.shows()
        page.element("search").send_keys("Contestant99\n")
        self.assert_rows(page.wait_for_table(0, shown),
                         by_place([r for r in expected if "Contestant99" in r["name"]]))
        # On paper: the table alone, without the tools around it.
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        try:
            shown_in_print = self.driver.execute_script(
                "return ['drop', 'report', 'table', 'results'].map((id) =>"
                " getComputedStyle(document.getElementById(id)).display !== 'none')"
                ".concat([getComputedStyle(document.querySelector('#table .tools')).display"
                " !== 'none'])")
        finally:
            self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})
        self.assertEqual(shown_in_print, [False, False, True, True, False])

    def test_every_edit_proposed_applied_until_the_contest_scores(self):
        page = Page(self.driver, self.downloads)
        for what, (broken, meant) in MENDS.items():
            with self.subTest(what):
                _, meant_results, _, _, _ = console_run(self.scorer, meant)
                page.choose(self.contest_file(broken))
                applied = 0
                while page.apply_buttons() and applied < 10:
                    self.driver.execute_script("document.getElementById('note').textContent = ''")
                    page.apply_buttons()[0].click()
                    page.wait_for_note("Scored ", "Not scored: ")
                    applied += 1
                self.assertGreater(applied, 0, "no edit proposed")
                self.assertTrue(page.element("note").text.startswith("Scored "), page.told())
                self.assertEqual(page.save(), meant_results)
                mended = page.save("mended", "corvanta.dat")
                self.assertEqual(mended, meant)
                status, results, _, _, _ = console_run(self.scorer, mended)
                self.assertEqual((status, results), (0, meant_results))

    def test_every_button_followed_gives_a_contest_the_console_scores(self):
        # Each Apply the page first shows, clicked, then the first after it
        # until none is left: the corvanta.dat the page saves gives the Linux
        # build what the page shows, and scores where only mistakes with
        # edits were in it.
        page = Page(self.driver, self.downloads)
        contests = [broken for broken, _ in MENDS.values()] + [
            CONTESTS["broken"], CONTESTS["valid"], CONTESTS["a decimal comma"],
            b"3\nAda 9 8 8 8 1\nBo 9 9 9 9 9\nCy 1 9 9 9 10\nDi 1 2 3 4 5\n"]
        followed = 0
        for contest in contests:
            path = self.contest_file(contest)
            page.choose(path)
            for number in range(len(page.apply_buttons())):
                followed += 1
                with self.subTest(contest=contest, button=number):
                    page.choose(path)
                    buttons = page.apply_buttons()
                    for step in range(10):
                        self.driver.execute_script(
                            "document.getElementById('note').textContent = ''")
                        buttons[number if step == 0 else 0].click()
                        page.wait_for_note("Scored ", "Not scored: ")
                        buttons = page.apply_buttons()
                        if not buttons:
                            break
                    scored = page.element("note").text.startswith("Scored ")
                    self.assertEqual(scored, contest != CONTESTS["broken"], page.told())
                    results = page.save() if scored else None
                    status, console, err, out, _ = console_run(
                        self.scorer, page.save("mended", "corvanta.dat"))
                    self.assertEqual((status, console, err + out),
                                     (0 if scored else 1, results, page.told()))
        self.assertGreaterEqual(followed, len(contests) - 1)  # all but the valid one

    def test_the_edits_of_the_lines_beyond_those_told_applied_at_once(self):
        page = Page(self.driver, self.downloads)
        lines = ["25"] + ["C%d %d%% 80%% 75%% 70%% 65%%" % (i, 50 + i) for i in range(25)]
        page.choose(self.contest_file(("\n".join(lines) + "\n").encode()))
        buttons = [b for b in self.driver.find_elements(By.CSS_SELECTOR, "#mistakes button")
                   if b.text.startswith("Apply all ")]
        self.assertEqual([b.text for b in buttons], ["Apply all 21 edits of this hint"])
        buttons[0].click()
        page.wait_for_note("Scored ", "Not scored: ")
        mended = page.save("mended", "corvanta.dat").decode().splitlines()
        self.assertEqual(mended[:5], lines[:5])
        self.assertEqual(mended[5:], ["C%d %g 8 7.5 7 6.5" % (i, (50 + i) / 10)
                                      for i in range(4, 25)])
        self.assertEqual([b.text for b in self.driver.find_elements(By.CSS_SELECTOR,
                                                                    "#mistakes button")],
                         ['Apply: write line %d as "%s"' % (n + 2, "C%d %g 8 7.5 7 6.5"
                                                           % (n, (50 + n) / 10))
                          for n in range(4)])

    def test_the_contest_edited_in_the_page(self):
        page = Page(self.driver, self.downloads)
        broken, meant = MENDS["a decimal comma, CR LF"]
        page.choose(self.contest_file(broken))
        self.driver.find_element(By.CSS_SELECTOR, "#editing summary").click()
        editor = page.element("editor")
        self.assertEqual(editor.get_attribute("value"), broken.decode().replace("\r\n", "\n"))
        self.driver.execute_script("arguments[0].value = arguments[0].value.replace('9,5', '9.5')",
                                   editor)
        page.element("score-edited").click()
        page.wait_for_note("Scored ")
        self.assertEqual(page.save("mended", "corvanta.dat"), meant)

    def test_the_same_file_chosen_twice_scores_again(self):
        page = Page(self.driver, self.downloads)
        path = self.contest_file(CONTESTS["broken"])
        self.assertTrue(page.choose_as_is(path).startswith("Not scored"))
        # Mended in another program, then chosen again as it was.
        with open(path, "wb") as f:
            f.write(CONTESTS["valid"])
        _, results, err, out, _ = console_run(self.scorer, CONTESTS["valid"])
        self.assertTrue(page.choose_as_is(path).startswith("Scored "))
        self.assertEqual(page.told(), err + out)
        self.assertEqual(page.save(), results)

    def test_the_report_on_a_phone_and_at_twice_the_size(self):
        page = Page(self.driver, self.downloads)
        long_line = b"2\nDana 9,5 8 7 6.5 10 " + b"x" * 300 + b"\nLee 5 5 5 5 5\n"
        try:
            for width in (390, 500):  # 500: a window of 1000 at 200%
                self.driver.set_window_size(width, 844)
                for contest in (CONTESTS["broken"], long_line, CONTESTS["valid"]):
                    with self.subTest(width=width, contest=contest[:20]):
                        page.choose(self.contest_file(contest))
                        self.assertEqual(self.driver.execute_script(
                            "return document.activeElement.id"), "told")
                        told = page.element("told")
                        self.assertEqual(told.get_attribute("aria-live"), "polite")
                        self.assertLessEqual(
                            self.driver.execute_script("return arguments[0].scrollWidth", told),
                            self.driver.execute_script("return arguments[0].clientWidth", told))
                        self.assertLessEqual(
                            self.driver.execute_script(
                                "return document.documentElement.scrollWidth"),
                            self.driver.execute_script("return window.innerWidth"))
        finally:
            self.driver.set_window_size(1000, 900)

    def test_dark_mode(self):
        page = Page(self.driver, self.downloads)
        colours = ("return ['body', '#told', '#rows th', '#save', '#copy'].map((s) => {"
                   " const e = document.querySelector(s); const c = getComputedStyle(e);"
                   " let b = c.backgroundColor, p = e;"
                   " while (b === 'rgba(0, 0, 0, 0)' && p.parentElement) {"
                   "  p = p.parentElement; b = getComputedStyle(p).backgroundColor; }"
                   " return [c.color, b]; })")
        page.choose(self.contest_file(CONTESTS["valid"]))
        page.wait_for_table()
        light = self.driver.execute_script(colours)
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-color-scheme", "value": "dark"}]})
        try:
            dark = self.driver.execute_script(colours)
        finally:
            self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})
        self.assertNotEqual(light[0], dark[0])
        self.assertLess(contrast(dark[0][1], "rgb(0, 0, 0)"), 2, "the dark background is light")
        for text, back in light + dark:
            self.assertGreaterEqual(contrast(text, back), 4.5, (text, back))

    def test_a_failure_or_a_cancel_leaves_nothing_of_the_contest_before(self):
        page = Page(self.driver, self.downloads, before=FAILING_WORKER)
        folder = tempfile.mkdtemp(dir=self.scratch)
        for name, note in (("fails.dat", "Not scored: fails.dat: the browser ran out of memory"),
                           ("hangs.dat", "Cancelled: hangs.dat was not scored.")):
            with self.subTest(name):
                page.choose(self.contest_file(CONTESTS["valid"]))
                page.wait_for_table()
                path = os.path.join(folder, name)
                with open(path, "wb") as f:
                    f.write(CONTESTS["valid"])
                self.driver.execute_script("document.getElementById('note').textContent = ''")
                page.element("contest").send_keys(path)
                if name == "hangs.dat":
                    page.wait_for_note("Scoring hangs.dat")
                    page.element("cancel").click()
                self.assertTrue(page.wait_for_note(note).startswith(note))
                self.assertIsNone(page.link())
                self.assertFalse(page.element("table").is_displayed())
                self.assertFalse(page.element("report").is_displayed())


if __name__ == "__main__":
    if not PAGE:
        sys.exit(__doc__)
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[3:])
