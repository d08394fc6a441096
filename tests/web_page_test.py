#!/usr/bin/python3
"""The page in headless Chromium, driven as an organiser would: a contest
file chosen, what the page shows read, results.dat saved by its link. Each
contest of a table gives the Linux build's results.dat bytes (or, with the
Windows line ends chosen, those bytes with CR LF) and its standard error and
output as text; a broken file gives the report and no link. The page makes
no request but for itself.

Usage: web_page_test.py PAGE.html [LINUX_SCORER]
Without LINUX_SCORER (or where it is missing) the Linux build is made from
the same sources. Screenshots of a good and a broken run are left beside the
page (page-good.png, page-broken.png).
"""
import base64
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
from selenium.webdriver.support.ui import WebDriverWait

PAGE = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else ""
LINUX = sys.argv[2] if len(sys.argv) > 2 else ""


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

    def __init__(self, driver, downloads):
        self.driver = driver
        self.downloads = downloads
        driver.get("file://" + PAGE)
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

    def told(self):
        return self.driver.execute_script("return document.getElementById('told').textContent")

    def link(self):
        """The save link's target, or None where there is no link to follow."""
        save = self.element("save")
        return save.get_attribute("href") if save.is_displayed() else None

    def save(self):
        """results.dat as the link saves it."""
        for name in os.listdir(self.downloads):
            os.unlink(os.path.join(self.downloads, name))
        self.element("save").click()
        saved = os.path.join(self.downloads, "results.dat")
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
                self.assertTrue(page.save() == results, "results.dat differs")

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
        self.driver.find_element(By.TAG_NAME, "body").send_keys("\t")
        focused = self.driver.execute_script("return document.activeElement.id")
        self.assertIn(focused, ("contest", "windows", "save"))


if __name__ == "__main__":
    if not PAGE:
        sys.exit(__doc__)
    unittest.main(argv=[sys.argv[0], "-v"])
