#!/usr/bin/env python3
"""End-to-end tests of contest-scorer.exe under Wine, run from the build
machine: results.dat with CR LF, a large contest against a reference (and
against the Linux build where there is one), every error keeping the old
results.dat byte for byte with no temporary file left, results.dat held open
by another program, no wait without a console, and on a pseudo-terminal (where
Wine gives the program a console) the prompt and the wait for one key.

Usage: windows_end_to_end.py SCORER.exe HOLD_FILE.exe WINE [LINUX_SCORER]
Without LINUX_SCORER (or where it is missing), the Linux build is made from
the same sources beside SCORER.exe, in linux-reference/.
"""
import contextlib
import fcntl
import os
import pty
import struct
import termios
import select
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

SCORER, HOLD, WINE = (os.path.abspath(p) if i < 2 else p for i, p in enumerate(sys.argv[1:4]))
# Wine's own notes on stderr would be taken for the program's.
os.environ.setdefault("WINEDEBUG", "-all")
LINUX = sys.argv[4] if len(sys.argv) > 4 else ""
MESSAGE = (b"Calculates scores saved to results.dat, please check by opening it through a "
           b"text editor (eg. Notepad)")
# Without its last space, which the console may draw as a cursor move.
PROMPT = b"Press any key to continue . . ."
OLD = b"Old 1.00\r\nresults of an earlier run\r\n"
SAMPLE = (b"7\r\nDana 9.5 8 7 6.5 10\r\nLee 5 5 5 5 5\r\nKai 11 9 9 9 9\r\nMax 10 10 10 10 10\r\n"
          b"Eve 0 0 0 0 10\r\nRay -1 12 3 4 5\r\nAna 8.3 8.4 8.5 9 2\r\n")
SAMPLE_RESULTS = (b"Dana 8.17\r\nLee 5.00\r\nKai 9.00\r\nMax 10.00\r\nEve 0.00\r\nRay 2.33\r\n"
                  b"Ana 8.40\r\n")
# How to show the extensions that Explorer hides, in Windows 11's words and
# in Windows 10's.
SHOW_EXTENSIONS = (b"in Windows 11, View > Show > File name extensions; in Windows 10, tick "
                   b"\"File name extensions\" on the View tab")
# Another contest than the sample, with no score that draws a warning.
OTHER = SAMPLE.replace(b"Ana", b"Ann").replace(b"Kai 11", b"Kai 1").replace(b"Ray -1 12", b"Ray 1 2")


def run(directory, stdin=subprocess.DEVNULL):
    return subprocess.run([WINE, SCORER], cwd=directory, stdin=stdin, capture_output=True,
                          timeout=120)


class ConsoleRun:
    """The scorer on a pseudo-terminal wide enough for the message whole, in
    UTF-8, where Wine gives it a console. Killed on leaving a `with`, unless it
    has ended."""

    def __init__(self, directory):
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 50, 200, 0, 0))
            os.environ["LANG"] = "C.UTF-8"
            os.chdir(directory)
            os.execvp(WINE, [WINE, SCORER])
        self.screen = b""
        self.status = None

    def read_until(self, done, seconds=60):
        """Reads the terminal until done() is true or `seconds` have passed."""
        deadline = time.time() + seconds
        while not done() and time.time() < deadline:
            self._read(0.05)

    def type(self, keys):
        os.write(self.master, keys)

    def running(self):
        return os.waitpid(self.pid, os.WNOHANG) == (0, 0)

    def finish(self, seconds=30):
        """Waits for the end; returns the wait status, or None if it goes on."""
        deadline = time.time() + seconds
        while self.status is None and time.time() < deadline:
            self._read(0.1)
            waited, code = os.waitpid(self.pid, os.WNOHANG)
            if waited:
                self.status = code
        return self.status

    def _read(self, seconds):
        if select.select([self.master], [], [], seconds)[0]:
            try:
                self.screen += os.read(self.master, 4096)
            except OSError:  # the terminal closed as the program ended
                pass

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        if self.status is None and self.running():
            os.kill(self.pid, 9)
            os.waitpid(self.pid, 0)
        os.close(self.master)


def linux_build():
    """The Linux scorer to compare with: the one named, or one built here from
    the same sources where it is missing, so that the comparison never goes
    missing in silence."""
    if LINUX and os.access(LINUX, os.X_OK):
        return LINUX
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = os.path.join(os.path.dirname(SCORER), "linux-reference")
    for command in (["cmake", "-S", source, "-B", build, "-DCONTEST_SCORER_TESTS=OFF",
                     "-DCMAKE_TOOLCHAIN_FILE="],
                    ["cmake", "--build", build, "--target", "contest-scorer", "-j", "4"]):
        subprocess.run(command, check=True, capture_output=True, stdin=subprocess.DEVNULL)
    return os.path.join(build, "contest-scorer")


@contextlib.contextmanager
def held(directory, name, sharing=False):
    """`name` in `directory` held open with no sharing, as a spreadsheet holds
    the file it shows (or, `sharing`, letting others read, write and delete
    it, as an editor may), while the `with` lasts."""
    holder = subprocess.Popen([WINE, HOLD, name] + (["share"] if sharing else []), cwd=directory,
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    try:
        if holder.stdout.readline().strip() != b"held":
            raise AssertionError("hold_file could not hold " + name)
        yield
    finally:
        holder.stdin.close()
        holder.wait(timeout=60)
        holder.stdout.close()


def names(directory):
    return sorted(os.listdir(directory))


def reference(contest):
    """The results the scoring rules give, computed here in the same order."""
    words = contest.split()
    count = int(words[0])
    lines = []
    for i in range(count):
        name = words[1 + 6 * i]
        scores = [float(w) for w in words[2 + 6 * i:7 + 6 * i]]
        scores = [0.0 if s < 0 or s > 10 else s for s in scores]
        total = scores[0] + scores[1] + scores[2] + scores[3] + scores[4]
        total -= min(scores)
        total -= max(scores)
        lines.append(name + b" " + (b"%.2f" % (total / 3.0)) + b"\r\n")
    return b"".join(lines)


class WindowsEndToEnd(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="contest-scorer-win-")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def write(self, name, data):
        with open(os.path.join(self.dir, name), "wb") as f:
            f.write(data)

    def read(self, name):
        try:
            with open(os.path.join(self.dir, name), "rb") as f:
                return f.read()
        except OSError:
            return None

    def test_scores_the_sample_with_windows_line_ends(self):
        for contest in (SAMPLE, SAMPLE.replace(b"\r\n", b"\n")):
            self.write("corvanta.dat", contest)
            self.write("results.dat", OLD)
            done = run(self.dir)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertEqual(done.stdout, MESSAGE + b"\r\n")
            # The sample as the ZIP ships it, unchanged, is said to be that.
            self.assertEqual(done.stderr.replace(b"\r\n", b"\n"), b"" if contest != SAMPLE else
                             b"warning: corvanta.dat is the sample that comes with the program, "
                             b"unchanged: to score your contest, put it in corvanta.dat in place "
                             b"of the sample\n")
            self.assertEqual(self.read("results.dat"), SAMPLE_RESULTS)
            self.assertEqual(names(self.dir), ["corvanta.dat", "results.dat"])

    def test_arguments_are_ignored(self):
        # As README.txt says first: /?, --help and --version are a run like
        # any other.
        for argument in ("/?", "--help", "--version"):
            with self.subTest(argument=argument):
                self.write("corvanta.dat", OTHER)
                self.write("results.dat", OLD)
                done = subprocess.run([WINE, SCORER, argument], cwd=self.dir,
                                      stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(done.stdout, MESSAGE + b"\r\n")
                self.assertEqual(done.stderr, b"")
                self.assertEqual(names(self.dir), ["corvanta.dat", "results.dat"])
                self.assertNotEqual(self.read("results.dat"), OLD)

    def test_a_large_contest_matches_the_reference_and_the_linux_build(self):
        scores = ["9.5", "8", "7.25", "6.5", "10", "11", "0.75", "3", "-1", "9.99"]
        lines = [b"200000"]
        for i in range(200000):
            picked = " ".join(scores[(i * k + k) % len(scores)] for k in range(1, 6))
            lines.append(("Contestant%d %s" % (i, picked)).encode())
        contest = b"\r\n".join(lines) + b"\r\n"
        self.write("corvanta.dat", contest)
        done = run(self.dir)
        self.assertEqual(done.returncode, 0, done.stderr)
        results = self.read("results.dat")
        self.assertEqual(results, reference(contest))
        linux_scorer = linux_build()
        linux = tempfile.mkdtemp(prefix="contest-scorer-linux-")
        try:
            with open(os.path.join(linux, "corvanta.dat"), "wb") as f:
                f.write(contest)
            subprocess.run([linux_scorer], cwd=linux, stdin=subprocess.DEVNULL, check=True,
                           capture_output=True)
            with open(os.path.join(linux, "results.dat"), "rb") as f:
                self.assertEqual(results, f.read().replace(b"\n", b"\r\n"))
        finally:
            shutil.rmtree(linux)

    def test_errors_lose_nothing(self):
        cases = [
            (None, b"contest-scorer: corvanta.dat: cannot open: "),
            (b"abc 1", b"contest-scorer: corvanta.dat:1: the number of contestants must be a "
                       b"whole number, not \"abc\""),
            (b"", b"contest-scorer: corvanta.dat:1: the file is empty"),
            (b"-1\r\n", b"contest-scorer: corvanta.dat:1: the number of contestants cannot be "
                        b"negative, as in \"-1\""),
            (b"\r\n\r\n2147483648", b"contest-scorer: corvanta.dat:3: the number of contestants "
                                    b"\"2147483648\" is too large (at most 2147483647)"),
            (b"3\r\nDana 9.5 8 7 6.5 10\r\nLee 5 5 5 5 5\r\n",
             b"contest-scorer: corvanta.dat:3: the file ends after 2 of the 3 contestants it "
             b"announces"),
            (b"2\r\nDana 9.5 8 7 6.5 10\r\nLee 5 5\r\n",
             b"contest-scorer: corvanta.dat:3: the file ends at contestant 2 (\"Lee\"): score 3 "
             b"of 5"),
            (b"2\r\nMary Ann 9 8 7 6 5\r\nLee 5 5 5 5 5\r\n",
             b"contest-scorer: corvanta.dat:2: contestant 1 (\"Mary\"): score 1 of 5 is \"Ann\", "
             b"which is not a number"),
            (b"1\r\nDana 9 8,5 7 6 5\r\n",
             b"contest-scorer: corvanta.dat:2: contestant 1 (\"Dana\"): score 2 of 5 is \"8,5\", "
             b"which is not a number"),
        ]
        for contest, error in cases:
            for had_results in (True, False):
                with self.subTest(contest=contest, had_results=had_results):
                    for name in names(self.dir):
                        os.unlink(os.path.join(self.dir, name))
                    if contest is not None:
                        self.write("corvanta.dat", contest)
                    if had_results:
                        self.write("results.dat", OLD)
                    before = names(self.dir)
                    done = run(self.dir)
                    self.assertEqual(done.returncode, 1)
                    self.assertEqual(done.stdout, b"")
                    first = done.stderr.split(b"\n")[0].rstrip(b"\r")
                    self.assertTrue(first.startswith(error), first)
                    self.assertEqual(self.read("results.dat"), OLD if had_results else None)
                    self.assertEqual(names(self.dir), before)

    def test_a_missing_contest_file_names_the_windows_folder(self):
        done = run(self.dir)
        self.assertEqual(done.returncode, 1)
        self.assertIn(b"(looked in Z:" + self.dir.replace("/", "\\").encode() + b")",
                      done.stderr)

    def test_a_missing_contest_file_names_the_one_meant(self):
        # As Explorer shows it, "corvanta.dat"; really corvanta.dat.txt.
        self.write("corvanta.dat.txt", SAMPLE)
        done = run(self.dir)
        self.assertEqual(done.returncode, 1)
        self.assertIn(b"\r\nhint: this folder holds \"corvanta.dat.txt\": rename "
                      b"\"corvanta.dat.txt\" to \"corvanta.dat\" (Explorer hides the .txt; to show it: " + SHOW_EXTENSIONS +
                      b")\r\n", done.stderr)
        os.rename(os.path.join(self.dir, "corvanta.dat.txt"),
                  os.path.join(self.dir, "corvanta.dat"))
        self.assertEqual(run(self.dir).returncode, 0)

    def test_a_download_of_the_contest_beside_it_is_named(self):
        # A browser's second download of the file, beside the one scored.
        self.write("corvanta.dat", OTHER)
        self.write("corvanta (1).dat", b"1\r\nLee 5 5 5 5 5\r\n")
        done = run(self.dir)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stderr.replace(b"\r\n", b"\n"),
                         b"warning: corvanta.dat was scored, and this folder also holds "
                         b"\"corvanta (1).dat\": if that is the contest meant, remove this "
                         b"corvanta.dat, rename that one to corvanta.dat, then run again\n")
        # Followed.
        os.remove(os.path.join(self.dir, "corvanta.dat"))
        os.rename(os.path.join(self.dir, "corvanta (1).dat"),
                  os.path.join(self.dir, "corvanta.dat"))
        done = run(self.dir)
        self.assertEqual(done.stderr, b"")
        self.assertEqual(self.read("results.dat"), b"Lee 5.00\r\n")

    def test_a_contest_that_explorer_shows_alike_tells_how_to_show_it(self):
        # corvanta.dat and corvanta.dat.txt, both "corvanta.dat" in Explorer:
        # the warning, then how to show the .txt, so that the rename it
        # proposes gives corvanta.dat and not corvanta.dat.txt again.
        self.write("corvanta.dat", OTHER)
        self.write("corvanta.dat.txt", b"1\r\nLee 5 5 5 5 5\r\n")
        done = run(self.dir)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stderr.replace(b"\r\n", b"\n"),
                         b"warning: corvanta.dat was scored, and this folder also holds "
                         b"\"corvanta.dat.txt\": if that is the contest meant, remove this "
                         b"corvanta.dat, rename that one to corvanta.dat, then run again\n"
                         b"hint: Explorer hides the .txt, so both show as corvanta.dat: show the "
                         b"extensions first (" + SHOW_EXTENSIONS + b"), or the file renamed is "
                         b"corvanta.dat.txt again\n")
        # Followed, with the extensions shown.
        os.remove(os.path.join(self.dir, "corvanta.dat"))
        os.rename(os.path.join(self.dir, "corvanta.dat.txt"),
                  os.path.join(self.dir, "corvanta.dat"))
        done = run(self.dir)
        self.assertEqual(done.stderr, b"")
        self.assertEqual(self.read("results.dat"), b"Lee 5.00\r\n")

    def test_the_contest_under_other_letters_is_the_same_file(self):
        # The only file, named as Explorer may show it: scored, and no advice
        # that would remove it.
        self.write("Corvanta.DAT", OTHER)
        done = run(self.dir)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stderr, b"")
        self.assertTrue(os.path.exists(os.path.join(self.dir, "Corvanta.DAT")))

    def test_a_folder_named_as_the_contest_says_what_to_do(self):
        # A folder of that name, with the contest in it: run there, as the
        # hint says (the .exe put in it); an empty one: renamed, the file put.
        inside = os.path.join(self.dir, "corvanta.dat")
        os.mkdir(inside)
        with open(os.path.join(inside, "corvanta.dat"), "wb") as f:
            f.write(SAMPLE)
        done = run(self.dir)
        self.assertEqual(done.returncode, 1)
        self.assertIn(b"hint: corvanta.dat here is a folder, and the contest file is in it: run "
                      b"contest-scorer in that folder (put contest-scorer.exe in it and "
                      b"double-click it there)\r\n", done.stderr)
        shutil.copy(SCORER, inside)
        done = subprocess.run([WINE, os.path.join(inside, os.path.basename(SCORER))], cwd=inside,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr)
        os.remove(os.path.join(inside, "corvanta.dat"))
        os.remove(os.path.join(inside, "results.dat"))
        os.remove(os.path.join(inside, os.path.basename(SCORER)))
        done = run(self.dir)
        self.assertIn(b"hint: corvanta.dat here is a folder, not the contest file: rename the "
                      b"folder, then put the contest file here as corvanta.dat\r\n", done.stderr)
        os.rename(inside, os.path.join(self.dir, "old contest"))
        self.write("corvanta.dat", SAMPLE)
        self.assertEqual(run(self.dir).returncode, 0)

    def test_a_copy_or_download_of_the_contest_is_named(self):
        # No corvanta.dat, but the file a download or Explorer's copy made:
        # named, and renamed as the hint says, scored.
        for name in ["corvanta (1).dat", "corvanta - Copy.dat"]:
            with self.subTest(name=name):
                for left in os.listdir(self.dir):
                    os.remove(os.path.join(self.dir, left))
                self.write(name, b"1\r\nLee 5 5 5 5 5\r\n")
                done = run(self.dir)
                self.assertEqual(done.returncode, 1)
                self.assertIn(b"hint: this folder holds \"" + name.encode() +
                              b"\": if it is the contest file, rename \"" + name.encode() +
                              b"\" to \"corvanta.dat\"\r\n",
                              done.stderr)
                os.rename(os.path.join(self.dir, name), os.path.join(self.dir, "corvanta.dat"))
                done = run(self.dir)
                self.assertEqual(done.returncode, 0, done.stderr)
                with open(os.path.join(self.dir, "results.dat"), "rb") as f:
                    self.assertEqual(f.read(), b"Lee 5.00\r\n")

    def test_a_contest_file_beside_the_exe_started_elsewhere(self):
        # Started from a shortcut with another working folder; the .exe as
        # unpacked, and as a second download names it.
        for exe, prompt_name, shell_name in [
                (b"contest-scorer.exe", b"contest-scorer", b".\\contest-scorer"),
                (b"contest-scorer (1).exe", b"\"contest-scorer (1).exe\"",
                 b"& '.\\contest-scorer (1).exe'")]:
            with self.subTest(exe=exe):
                top = os.path.join(self.dir, exe.decode()[:-4])
                program = os.path.join(top, "it's a program & co")
                os.makedirs(program)
                shutil.copy(SCORER, os.path.join(program, exe.decode()))
                with open(os.path.join(program, "corvanta.dat"), "wb") as f:
                    f.write(SAMPLE)
                elsewhere = os.path.join(top, "elsewhere")
                os.mkdir(elsewhere)
                done = subprocess.run([WINE, os.path.join(program, exe.decode())],
                                      cwd=elsewhere, stdin=subprocess.DEVNULL,
                                      capture_output=True, timeout=120)
                self.assertEqual(done.returncode, 1)
                # The words, then each shell's command whole on a line of its own.
                folder = program.replace("/", "\\").encode()
                prompt = b"cd /d \"Z:" + folder + b"\" && " + prompt_name
                self.assertIn(b"\r\nhint: corvanta.dat is in the program's folder, Z:" + folder +
                              b": start " + exe + b" there: double-click it in that folder, or "
                              b"run the first line below in a Command Prompt, the second in "
                              b"PowerShell:\r\n"
                              b"hint: " + prompt + b"\r\n"
                              b"hint: Set-Location -LiteralPath 'Z:" + folder.replace(b"'", b"''") +
                              b"'; " + shell_name + b"\r\n", done.stderr)
                # The Command Prompt's line, followed from the other folder (as
                # a batch file's one line: Wine would quote an argument again).
                with open(os.path.join(elsewhere, "follow.bat"), "wb") as f:
                    f.write(prompt + b"\r\n")
                done = subprocess.run([WINE, "cmd", "/c", "follow.bat"], cwd=elsewhere,
                                      stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
                self.assertEqual(done.returncode, 0, done.stderr)
                with open(os.path.join(program, "results.dat"), "rb") as f:
                    self.assertEqual(f.read(), SAMPLE_RESULTS)

    def test_a_name_in_the_ansi_code_page_is_shown_in_its_letters(self):
        # As a spreadsheet's plain CSV export writes it: cp1252, where é is E9.
        self.write("corvanta.dat", b"1\r\nRen\xe9 9,5 8 7 6,5 10\r\n")
        done = run(self.dir)
        self.assertEqual(done.returncode, 1)
        err = done.stderr.replace(b"\r\n", b"\n").decode("utf-8")
        self.assertIn('contestant 1 ("Ren\u00e9"): score 1 of 5 is "9,5"', err)
        self.assertIn('    2 | Ren\u00e9 9,5 8 7 6,5 10\n', err)
        self.assertIn('hint: the decimal mark is a point: write line 2 as "Ren\u00e9 9.5 8 7 6.5 10"',
                      err)
        self.assertNotIn("\\x", err)

    def test_a_mistake_shows_its_line_and_a_hint(self):
        self.write("corvanta.dat", b"2\r\nMary Ann 9 8 7 6 5\r\nLee 5 5 5 5 5\r\n")
        done = run(self.dir)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stderr.replace(b"\r\n", b"\n"),
                         b"contest-scorer: corvanta.dat:2: contestant 1 (\"Mary\"): score 1 of 5 "
                         b"is \"Ann\", which is not a number\n"
                         b"    2 | Mary Ann 9 8 7 6 5\n"
                         b"      |      ^~~\n"
                         b"hint: a name is one word: if \"Mary Ann\" is one name, write line 2 "
                         b"as \"Mary_Ann 9 8 7 6 5\"\n")

    def test_results_dat_that_is_a_folder(self):
        self.write("corvanta.dat", SAMPLE)
        os.mkdir(os.path.join(self.dir, "results.dat"))
        self.write("results.dat/keep", b"x")
        done = run(self.dir)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stderr, b"contest-scorer: results.dat: cannot replace it: it is a "
                         b"folder, not a file\r\n")
        self.assertEqual(self.read("results.dat/keep"), b"x")
        self.assertEqual(names(self.dir), ["corvanta.dat", "results.dat"])

    def test_a_read_only_results_dat_is_kept(self):
        self.write("corvanta.dat", SAMPLE)
        self.write("results.dat", OLD)
        subprocess.run([WINE, "cmd", "/c", "attrib", "+r", "results.dat"], cwd=self.dir,
                       capture_output=True)
        done = run(self.dir)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stderr, b"contest-scorer: results.dat: cannot replace it: it is "
                         b"marked read-only (in its Properties, clear Read-only)\r\n")
        self.assertEqual(self.read("results.dat"), OLD)
        self.assertEqual(names(self.dir), ["corvanta.dat", "results.dat"])
        # Followed, the advice works.
        subprocess.run([WINE, "cmd", "/c", "attrib", "-r", "results.dat"], cwd=self.dir,
                       capture_output=True)
        self.assertEqual(run(self.dir).returncode, 0)
        self.assertEqual(self.read("results.dat"), SAMPLE_RESULTS)

    def test_a_replaced_results_dat_keeps_its_attributes(self):
        self.write("corvanta.dat", SAMPLE)
        self.write("results.dat", OLD)
        subprocess.run([WINE, "cmd", "/c", "attrib", "+h", "results.dat"], cwd=self.dir,
                       capture_output=True)
        done = run(self.dir)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(self.read("results.dat"), SAMPLE_RESULTS)
        shown = subprocess.run([WINE, "cmd", "/c", "attrib", "results.dat"], cwd=self.dir,
                               capture_output=True).stdout
        self.assertIn(b"H", shown.split(b"results.dat")[0], shown)

    def test_results_dat_held_open_by_another_program(self):
        self.write("corvanta.dat", SAMPLE)
        self.write("results.dat", OLD)
        with held(self.dir, "results.dat"):
            done = run(self.dir)
        self.assertEqual(done.returncode, 1)
        self.assertTrue(done.stderr.startswith(b"contest-scorer: results.dat: cannot replace it: "),
                        done.stderr)
        # Windows' own words for ERROR_SHARING_VIOLATION, or Wine's.
        self.assertTrue(b"used by another process" in done.stderr or
                        b"Sharing violation" in done.stderr, done.stderr)
        self.assertEqual(self.read("results.dat"), OLD)
        self.assertEqual(names(self.dir), ["corvanta.dat", "results.dat"])

    def test_results_dat_held_open_with_sharing_says_to_close_it(self):
        self.write("corvanta.dat", SAMPLE)
        self.write("results.dat", OLD)
        with held(self.dir, "results.dat", sharing=True):
            done = run(self.dir)
            self.assertEqual(done.returncode, 1)
            self.assertTrue(done.stderr.startswith(b"contest-scorer: results.dat: cannot replace "
                                                   b"it: "), done.stderr)
            self.assertIn(b"; close it in the program that has it open, then run again\r\n",
                          done.stderr)
            self.assertEqual(self.read("results.dat"), OLD)
        # Followed: closed, the next run replaces it.
        done = run(self.dir)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(self.read("results.dat"), SAMPLE_RESULTS)

    def test_the_next_run_removes_what_a_killed_run_left(self):
        self.write("corvanta.dat", SAMPLE)
        self.write("results.dat", OLD)
        self.write("results.dat.KillEZ.tmp", b"partial")
        self.write("results.dat.LiveOL.tmp", b"live")
        self.write("results.dat.backup", b"mine")
        # A live run keeps its temporary file open: it stays.
        with held(self.dir, "results.dat.LiveOL.tmp"):
            done = run(self.dir)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(self.read("results.dat"), SAMPLE_RESULTS)
        self.assertEqual(names(self.dir), ["corvanta.dat", "results.dat", "results.dat.LiveOL.tmp",
                                           "results.dat.backup"])

    def test_results_dat_that_is_the_contest_file_is_refused(self):
        self.write("corvanta.dat", SAMPLE)
        os.link(os.path.join(self.dir, "corvanta.dat"), os.path.join(self.dir, "results.dat"))
        done = run(self.dir)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stderr.replace(b"\r\n", b"\n"),
                         b"contest-scorer: results.dat: it is corvanta.dat under another name (a "
                         b"link to it), which the results would replace: remove results.dat (the "
                         b"contest stays in corvanta.dat), then run again\n")
        self.assertEqual(self.read("corvanta.dat"), SAMPLE)

    def test_corvanta_dat_held_open_by_another_program(self):
        self.write("corvanta.dat", SAMPLE)
        self.write("results.dat", OLD)
        with held(self.dir, "corvanta.dat"):
            done = run(self.dir)
        self.assertEqual(done.returncode, 1)
        self.assertTrue(done.stderr.startswith(b"contest-scorer: corvanta.dat: cannot open: "),
                        done.stderr)
        self.assertIn(b"; close it in the program that has it open (looked in ", done.stderr)
        self.assertEqual(self.read("results.dat"), OLD)
        # Closed, as the advice says, it is read.
        self.assertEqual(run(self.dir).returncode, 0)

    def test_no_prompt_and_no_wait_without_a_console(self):
        self.write("corvanta.dat", SAMPLE)
        for stdin in (subprocess.DEVNULL, subprocess.PIPE):
            with self.subTest(stdin=stdin):
                child = subprocess.Popen([WINE, SCORER], cwd=self.dir, stdin=stdin,
                                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                out, err = child.communicate(timeout=60)  # a pipe: closed at once
                self.assertEqual(child.returncode, 0, err)
                self.assertEqual(out, MESSAGE + b"\r\n")

    def test_names_in_utf8_show_as_they_are_on_the_console(self):
        name = "Zo\u00eb\u738b".encode()
        self.write("corvanta.dat", b"1\n" + name + b" 9 x 7 6 5\n")
        with ConsoleRun(self.dir) as run:
            run.read_until(lambda: PROMPT in run.screen)
            self.assertIn(b"contestant 1 (\"" + name + b"\"): score 2 of 5 is \"x\"", run.screen)
            self.assertIn(b"    2 | " + name + b" 9 x 7 6 5", run.screen)
            self.assertIn(b"      |         ^", run.screen)  # the wide character takes two columns
            run.type(b"x")
            status = run.finish()
            self.assertEqual(os.WEXITSTATUS(status), 1)

    def test_ctrl_c_during_a_run_loses_nothing(self):
        lines = [b"3000000"] + [b"Contestant%d 9.5 8 7.25 6.5 10" % i for i in range(3000000)]
        self.write("corvanta.dat", b"\n".join(lines) + b"\n")
        self.write("results.dat", OLD)
        with ConsoleRun(self.dir) as run:
            run.read_until(lambda: len(names(self.dir)) >= 3)
            self.assertEqual(len(names(self.dir)), 3, "no temporary file appeared")
            run.type(b"\x03")  # Ctrl-C, which the console turns into CTRL_C_EVENT
            status = run.finish()
            self.assertIsNotNone(status)
            self.assertNotEqual(os.WEXITSTATUS(status), 0)
            self.assertIn(b"contest-scorer: interrupted; results.dat is left as it was",
                          run.screen)
            self.assertEqual(self.read("results.dat"), OLD)
            self.assertEqual(names(self.dir), ["corvanta.dat", "results.dat"])

    def test_on_a_console_it_waits_for_one_key(self):
        self.write("corvanta.dat", SAMPLE)
        with ConsoleRun(self.dir) as run:
            run.read_until(lambda: PROMPT in run.screen)
            self.assertIn(MESSAGE, run.screen)
            self.assertIn(PROMPT, run.screen)
            self.assertLess(run.screen.index(MESSAGE), run.screen.index(PROMPT))
            self.assertEqual(self.read("results.dat"), SAMPLE_RESULTS)  # complete before the wait
            time.sleep(1)
            self.assertTrue(run.running(), "it did not wait")
            run.type(b"x")
            status = run.finish()
            self.assertIsNotNone(status, "it did not end after the key")
            self.assertTrue(os.WIFEXITED(status))
            self.assertEqual(os.WEXITSTATUS(status), 0)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
