#!/usr/bin/env python3
"""The docs kept true to the program: every output that README.md,
packaging/README-windows.txt and man/contest-scorer.1 quote is made again by
running the built program on the contest shown there, or on the case below
that the docs name, and compared byte for byte.

What is taken for quoted output:
- a block (a fenced or indented block of README.md, a paragraph of
  README.txt set off by blank lines, a .nf block of the manual page) whose
  first line starts "contest-scorer: " or "warning: ": whole lines, in a row,
  of what one of the cases below writes to stderr; one that is the completion
  message: what a good run writes to stdout; one of results lines ("Dana
  8.17"): the results.dat of the contest shown in the block before it;
- in a table of README.md, each `...` span that starts "contest-scorer: ",
  "warning: " or "hint: ": a whole line of what the case named by the row's
  first cell writes to stderr, where "..." in the span stands for text left
  out. A row that quotes output and names no case fails the check.

Usage: docs_check.py SCORER SOURCE_DIR
"""
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

SCORER = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else ""
SOURCE = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else ""
OUTPUT_START = ("contest-scorer: ", "warning: ")
MESSAGE = ("Calculates scores saved to results.dat, please check by opening it through a text "
           "editor (eg. Notepad)\n")
SAMPLE = "3\nDana 9.5 8 7 6.5 10\nLee 5 5 5 5 5\nKai 11 9 9 9 9\n"
AS_NOBODY = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]


def case(files, shown="/home/me/contest", started="path", nobody=False, setup=None, umask=None):
    """A run in a folder shown as `shown` (the scratch folder's path is
    replaced by it in what the run says), holding `files` (name: bytes or
    text); the scorer started by its path, or (`started` "PATH") by its name
    on the PATH, or ("beside") from a folder beside the one it is in; as
    nobody where `nobody`, under `umask` where one is given; `setup(folder)`
    does what files cannot."""
    return dict(files=files, shown=shown, started=started, nobody=nobody, setup=setup,
                umask=umask)


def skip(why):
    raise unittest.SkipTest(why)


def mode(name, bits):
    return lambda folder: os.chmod(os.path.join(folder, name), bits)


def hard_link(name, other):
    return lambda folder: os.link(os.path.join(folder, name), os.path.join(folder, other))


def fifo_of_nobody(name):
    # Another user's FIFO in a folder that anyone may write, as /tmp.
    def make(folder):
        if os.geteuid() != 0:
            skip("needs root, to give a FIFO to another user")
        os.mkfifo(os.path.join(folder, name))
        os.chown(os.path.join(folder, name), 65534, 65534)
        os.chmod(folder, 0o1777)
    return make


def owned_by_nobody(name, bits):
    # The folder and `name` the unprivileged user's, `name` of mode `bits`.
    def make(folder):
        if os.geteuid() != 0:
            skip("needs root, to give files to another user")
        for path in (folder, os.path.join(folder, name), os.path.join(folder, "corvanta.dat")):
            os.chown(path, 65534, 65534)
        os.chmod(os.path.join(folder, name), bits)
    return make


def link(name, target):
    return lambda folder: os.symlink(target, os.path.join(folder, name))


def device(name, major, minor):
    if os.geteuid() != 0:
        return lambda folder: skip("needs root, to make a device node")
    return lambda folder: os.mknod(os.path.join(folder, name), 0o666 | stat.S_IFCHR,
                                   os.makedev(major, minor))


def in_folder(name, files):
    def make(folder):
        os.mkdir(os.path.join(folder, name))
        for inner, data in files.items():
            with open(os.path.join(folder, name, inner), "w") as f:
                f.write(data)
    return make


# An .xlsx as Excel saves it begins as every ZIP does, with its first entry.
XLSX = b"PK\x03\x04\x14\x00\x06\x00\x08\x00\x00\x00!\x00" + b"[Content_Types].xml" + b"\0" * 64

# The cases the docs name: the first cell of a table row, or a name of a
# block's case. Those the docs quote in blocks are found by their output.
CASES = {
    # The errors.
    "no corvanta.dat, but `corvanta.dat.txt`": case({"corvanta.dat.txt": SAMPLE}),
    "corvanta.dat beside the program, run elsewhere": case({}, shown="/opt/elsewhere",
                                                            started="beside"),
    "a link to nothing": case({}, setup=link("corvanta.dat", "old.dat")),
    "a decimal comma": case({"corvanta.dat": "1\nDana 9 8,5 7 6 5\n"}),
    "a number typed a little wrong (`8..5`, O for 0, l for 1, a Unicode minus, full-width "
    "digits, a zero-width space)": case({"corvanta.dat": "1\nDana 9 8..5 7 6 5\n"}),
    "several on one line": case({"corvanta.dat": "1\nMary Ann 9,5 8 7 6 5\n"}),
    "a column of totals": case({"corvanta.dat": "2\nDana 9.5 8 7 6.5 10 41\nLee 5 5 5 5 5 25\n"}),
    "a spreadsheet's row of error values": case(
        {"corvanta.dat": "2\n#N/A #N/A #N/A #N/A #N/A #N/A\nDana 9.5 8 7 6.5 10\nLee 5 5 5 5 5\n"}),
    "a spreadsheet's CSV export": case({"corvanta.dat": "1\nDana,9.5,8,7,6.5,10\n"}),
    "column titles": case({"corvanta.dat": "Name J1 J2 J3 J4 J5\nDana 9.5 8 7 6.5 10\n"
                                           "Lee 5 5 5 5 5\n"}),
    "no count at all": case({"corvanta.dat": "Dana 9.5 8 7 6.5 10\nLee 5 5 5 5 5\n"}),
    "words after the count": case({"corvanta.dat": "3 contestants\n" + SAMPLE[2:]}),
    "too few contestants": case({"corvanta.dat": "3\nDana 9.5 8 7 6.5 10\nLee 5 5 5 5 5\n"}),
    "a contestant short of scores": case({"corvanta.dat": "3\nDana 9.5 8 7 6.5 10\n"
                                                          "Lee 5 5 5 5 5\nKai 9 9 9 9\n"}),
    "a no-break space": case({"corvanta.dat": "1\nDana\u00a09.5 8 7 6.5 10\n"}),
    "a byte order mark mid-file": case({"corvanta.dat": "2\nDana 9.5 8 7 6.5 10\n"
                                                        "Lee 5 5 5\ufeff5 5 5\n"}),
    "saved as UTF-16": case({"corvanta.dat": ("\ufeff" + SAMPLE).encode("utf-16-le")}),
    "a spreadsheet saved as is": case({"corvanta.dat": XLSX}),
    "results.dat is corvanta.dat": case({"corvanta.dat": SAMPLE},
                                        setup=link("results.dat", "corvanta.dat")),
    "a folder you may not write": case({"corvanta.dat": SAMPLE}, shown="/media/cd",
                                       started="PATH", nobody=True),
    "corvanta.dat you may not read": case({"corvanta.dat": SAMPLE}, nobody=True,
                                          setup=mode("corvanta.dat", 0o600)),
    "corvanta.dat is a folder": case({}, started="PATH",
                                     setup=in_folder("corvanta.dat", {"corvanta.dat": SAMPLE})),
    "no corvanta.dat, but a copy": case({"corvanta (1).dat": SAMPLE}),
    "a full disk": case({"corvanta.dat": SAMPLE}, setup=device("results.dat", 1, 7)),
    "a loop of links": case({}, setup=link("corvanta.dat", "corvanta.dat")),
    "a FIFO, socket or device named corvanta.dat that another user put in a folder others "
    "may write": case({}, setup=fifo_of_nobody("corvanta.dat")),
    "a results.dat of yours that its mode closes to you": case(
        {"corvanta.dat": SAMPLE, "results.dat": "old\n"}, nobody=True,
        setup=owned_by_nobody("results.dat", 0o000)),
    "no corvanta.dat, but a folder here that holds one": case(
        {}, started="PATH", setup=in_folder("contest", {"corvanta.dat": SAMPLE})),
    "a list number or a label before the name (`1.`, `1)`, `#1`, `1 -`, `Name:`)": case(
        {"corvanta.dat": "2\n1. Dana 9 8 7 6 5\n2. Lee 5 5 5 5 5\n"}),
    "a score in percent, out of 10 or in words": case({"corvanta.dat": "1\nDana 9 8.5/10 7 6 5\n"}),
    "scores parted by slashes": case({"corvanta.dat": "1\nDana 9/8/7/6/5\n"}),
    "a mark for a score not given (`N/A`, `-`)": case(
        {"corvanta.dat": "2\nDana 9 N/A 7 6 5\nLee 5 5 5 5 5\n"}),
    "a mark for all of a contestant's scores (`DNS`, `DQ`)": case(
        {"corvanta.dat": "2\nDana 9 8 7 6 5\nLee DNS\n"}),
    "a count below zero, or beyond 32 bits": case(
        {"corvanta.dat": "-2\nDana 9 8 7 6 5\nLee 5 5 5 5 5\n"}),
    "a count with a thousands separator (`1 054`, `1,054`, `1.054`)": case(
        {"corvanta.dat": "1,054\n" + "".join("N%d 5 6 7 8 9\n" % i for i in range(1054))}),
    "an e-mail's header before the count": case(
        {"corvanta.dat": "From: Ann <ann@example.org>\nSubject: scores\n\n2\nDana 9 8 7 6 5\n"
                         "Lee 5 5 5 5 5\n"}),
    "a spreadsheet's CSV export without the count": case(
        {"corvanta.dat": "Dana,9.5,8,7,6.5,10\nLee,5,5,5,5,5\n"}),
    # The warnings.
    "a second contest after the first": case(
        {"corvanta.dat": "2\nDana 9.5 8 7 6.5 10\nLee 5 5 5 5 5\n1\nKai 1 9 9 9 9\n"}),
    "scores out of 100 (every line with one outside 0 to 10 holds five above 10, at most 100)":
        case({"corvanta.dat": "2\nLee 85 80 70 60 95\nAnn 90 80 70 60 50\n"}),
    "a name decorated as in a list: a list number, a label, quotes of another kind (the first 20, "
    "then how many more)": case({"corvanta.dat": "2\n1.Dana 9 8 7 6 5\n2.Lee 5 5 5 5 5\n"}),
    "more contestants than the count": case({"corvanta.dat": "2\n" + SAMPLE[2:]}),
    "a sixth score on the last line": case({"corvanta.dat": "1\nDana 9 8 7 6 5 5\n"}),
    "other words after the last contestant": case({"corvanta.dat": "1\nDana 9 8 7 6 5\n"
                                                                   "not scored\n"}),
    "a contestant after the last, with a mistake": case(
        {"corvanta.dat": "1\nDana 9 8 7 6 5\nLee 1\u00a02 3 4 5\n"}),
    "a score outside 0 to 10 (the first three, then how many more)": case(
        {"corvanta.dat": "1\nDana 9 85 7 6 5\n"}),
    "a name in quotes": case({"corvanta.dat": "2\nDana 9 8 7 6 5\n\"Lee\" 5 5 5 5 5\n"}),
    "a no-break space in a name": case({"corvanta.dat": "1\nMary\u00a0Ann 1 2 3 4 5\n"}),
    "a row of totals, counted": case({"corvanta.dat": "2\nDana 9 8 7 6 5\nTotal 9 8 7 6 5\n"}),
    "an invisible character in a name": case({"corvanta.dat": "2\nDana 9 8 7 6 5\n"
                                                              "\ufeffLee 5 5 5 5 5\n"}),
    "a control character in a name": case({"corvanta.dat": "2\nDana 9 8 7 6 5\n"
                                                           "Le\x01e 5 5 5 5 5\n"}),
    "a name that mixes alphabets (a Latin word with a Cyrillic or Greek letter that looks like a "
    "Latin one)": case({"corvanta.dat": "2\nDana 9 8 7 6 5\n\u0410nn 5 5 5 5 5\n"}),
    "results.dat with other hard links": case({"corvanta.dat": SAMPLE, "results.dat": "old\n"},
                                              setup=hard_link("results.dat", "old results.dat")),
    "a new results.dat closed to its owner (umask 777)": case({"corvanta.dat": "1\nLee 5 5 5 5 5\n"},
                                                              umask=0o777),
    "a copy of the contest beside it": case({"corvanta.dat": SAMPLE,
                                             "corvanta (1).dat": SAMPLE}),
    "the Windows sample, unchanged": case(
        {"corvanta.dat": open(os.path.join(SOURCE, "examples/corvanta.dat")).read()
         .replace("\n", "\r\n") if SOURCE else ""}),
    # Blocks of README.txt and the manual page.
    "a name of two words": case({"corvanta.dat": "1\nMary Ann 9 8 7 6 5\n"}),
    "a decimal comma, first score": case({"corvanta.dat": "1\nDana 9,5 8 7 6.5 10\n"}),
}

# Rows and blocks that quote output no run here can make, and where it is
# checked.
ELSEWHERE = {
    "corvanta.dat changed while the run read it (rewritten, replaced, grown, shrunk), or before "
    "its results were saved": "a race: the end-to-end tests make it with a hook",
    "corvanta.dat that cannot be looked at again once read": "an injected failure: the "
                                                             "end-to-end tests make it",
    "results.dat itself a read-only bind mount": "needs a mount namespace: the end-to-end tests "
                                                 "make it",
    "a temporary file that could not be removed": "an injected failure: the end-to-end tests "
                                                  "make it",
    "contest-scorer: corvanta.dat changed while it was read": "a race, as above",
    "results.dat held open (Windows)": "Windows only: tests/windows_end_to_end.py runs it",
    "`corvanta.dat.txt` beside it (Windows)": "Windows only: tests/windows_end_to_end.py runs it",
    "an ACL that could not be kept": "needs a file system that refuses an ACL on the new file: "
                                     "the end-to-end tests inject the failure",
}


class Run:
    """What a case's run wrote: stdout, stderr, and results.dat."""

    def __init__(self, setting, scratch):
        # Open to the user the run may be: the folders on the way searchable.
        os.chmod(scratch, 0o755)
        root = os.path.join(scratch, "root")
        os.mkdir(root)
        os.chmod(root, 0o755)
        folder = os.path.join(root, os.path.basename(setting["shown"]))
        os.mkdir(folder)
        for name, data in setting["files"].items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data if isinstance(data, bytes) else data.encode())
        if setting["setup"]:
            setting["setup"](folder)
        environment = dict(os.environ, PATH="/usr/bin:/bin", HOME=os.path.join(root, "home"))
        command = [SCORER]
        cwd = folder
        if setting["started"] == "PATH":
            bin_folder = os.path.join(root, "bin")
            os.mkdir(bin_folder)
            shutil.copy(SCORER, os.path.join(bin_folder, "contest-scorer"))
            environment["PATH"] = bin_folder + ":/usr/bin:/bin"
            command = ["contest-scorer"]
        elif setting["started"] == "beside":
            program = os.path.join(root, "my contest")
            os.mkdir(program)
            shutil.copy(SCORER, os.path.join(program, "contest-scorer"))
            with open(os.path.join(program, "corvanta.dat"), "w") as f:
                f.write(SAMPLE)
            command = [os.path.join(program, "contest-scorer")]
        if setting["nobody"]:
            if os.geteuid() != 0:
                raise unittest.SkipTest("needs root, to run as another user")
            if command == [SCORER]:
                shutil.copy(SCORER, os.path.join(root, "contest-scorer"))
                command = [os.path.join(root, "contest-scorer")]
            command = AS_NOBODY + command
        umask = setting["umask"]
        done = subprocess.run(command, cwd=cwd, env=environment, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=60,
                              preexec_fn=None if umask is None else lambda: os.umask(umask))
        shown_root = os.path.dirname(setting["shown"])

        def shown(data):
            return data.decode("utf-8", "replace").replace(root, shown_root)

        self.out, self.err = shown(done.stdout), shown(done.stderr)
        results = os.path.join(folder, "results.dat")
        self.results = None
        if os.path.isfile(results) and not os.path.islink(results):
            with open(results, "rb") as f:
                self.results = f.read().decode()


RUNS = {}


def run_case(name):
    if name not in RUNS:
        scratch = tempfile.mkdtemp()
        try:
            RUNS[name] = Run(CASES[name], scratch)
        finally:
            shutil.rmtree(scratch, ignore_errors=True)
    return RUNS[name]


def run_contest(contest):
    """Scores `contest` in a scratch folder: the run."""
    key = "contest:" + contest
    if key not in RUNS:
        CASES[key] = case({"corvanta.dat": contest})
    return run_case(key)


def read(path):
    with open(os.path.join(SOURCE, path), encoding="utf-8") as f:
        return f.read()


def markdown_blocks(text):
    """The fenced blocks (but those of commands) and indented blocks."""
    blocks = []
    for fence in re.finditer(r"^```(\w*)\n(.*?)^```$", text, re.M | re.S):
        if fence.group(1) == "":
            blocks.append(fence.group(2))
    for indented in re.finditer(r"(?:^\n)((?:^    .*\n)+)", text, re.M):
        blocks.append("".join(line[4:] + "\n" for line in indented.group(1).splitlines()))
    return blocks


def paragraphs(text):
    return [p.strip("\n") + "\n" for p in re.split(r"\n\s*\n", text) if p.strip()]


def roff_blocks(text):
    blocks = []
    for block in re.finditer(r"^\.nf\n(.*?)^\.fi$", text, re.M | re.S):
        body = block.group(1)
        for escape, character in (("\\(dq", '"'), ("\\-", "-"), ("\\e", "\\"), ("\\~", " ")):
            body = body.replace(escape, character)
        blocks.append(body)
    return blocks


def is_contest(block):
    lines = block.splitlines()
    return bool(lines) and re.fullmatch(r"\d+", lines[0]) is not None


def is_results(block):
    lines = block.splitlines()
    return bool(lines) and all(re.fullmatch(r"\S+ -?\d+\.\d\d", line) for line in lines)


class DocsCheck(unittest.TestCase):

    def check_blocks(self, where, blocks):
        contest = None
        checked = 0
        for block in blocks:
            with self.subTest(where=where, block=block.splitlines()[0]):
                if is_contest(block):
                    contest = block
                elif is_results(block):
                    self.assertIsNotNone(contest, "results with no contest shown before them")
                    self.assertEqual(run_contest(contest).results, block)
                    checked += 1
                elif block == MESSAGE:
                    self.assertEqual(run_contest(SAMPLE).out, MESSAGE)
                    checked += 1
                elif block.startswith(OUTPUT_START) and not any(
                        block.startswith(start) for start in ELSEWHERE):
                    self.assertTrue(any(("\n" + run_case(name).err).find("\n" + block) >= 0
                                        for name in CASES if not name.startswith("contest:")),
                                    "no case writes\n" + block)
                    checked += 1
        return checked

    def test_readme_blocks(self):
        self.assertGreaterEqual(self.check_blocks("README.md", markdown_blocks(read("README.md"))), 3)

    def test_readme_txt_blocks(self):
        text = read("packaging/README-windows.txt")
        self.assertGreaterEqual(self.check_blocks("README.txt", paragraphs(text)), 4)

    def test_manual_page_blocks(self):
        text = read("man/contest-scorer.1")
        self.assertGreaterEqual(self.check_blocks("man page", roff_blocks(text)), 3)

    def test_the_sample_warns_of_none_of_its_scores(self):
        # As README.md, README.txt and the manual page say: its 11, -1 and 12
        # go untold; the ZIP's, with CR LF, says only that it is the sample.
        sample = read("examples/corvanta.dat")
        self.assertIn("Kai 11 ", sample)
        self.assertIn("Ray -1 12 ", sample)
        done = run_contest(sample)
        self.assertEqual((done.out, done.err), (MESSAGE, ""))
        self.assertEqual(run_case("the Windows sample, unchanged").err,
                         "warning: corvanta.dat is the sample that comes with the program, "
                         "unchanged: to score your contest, put it in corvanta.dat in place of "
                         "the sample\n")
        for doc in ("README.md", "packaging/README-windows.txt", "man/contest-scorer.1"):
            self.assertRegex(read(doc).replace("\\-", "-"), r"11, -1 and\s+12",
                             doc + " does not say why the sample warns of none")

    def test_arguments_are_said_to_be_ignored_first(self):
        # Where a user looks first: the first paragraph, the synopsis.
        for doc, start in (("README.md", 6), ("packaging/README-windows.txt", 10),
                           ("man/contest-scorer.1", 20)):
            head = " ".join(read(doc).replace("\\-", "-").splitlines()[:start])
            self.assertRegex(head, r"ignores any it is given: .*--help.*--version.*/\?", doc)

    def test_readme_tables(self):
        rows = 0
        for row in re.finditer(r"^\| (.*?) \| (.*) \|$", read("README.md"), re.M):
            situation, said = row.group(1), row.group(2)
            spans = re.findall(r"`([^`]*)`", said)
            # An error line quoted without the "contest-scorer: " it starts with.
            for span in spans:
                self.assertIsNone(re.match(r"(corvanta|results)\.dat(:\d+)?: ", span),
                                  "an error line quoted without its prefix: " + span)
            quotes = [q for q in spans if q.startswith(OUTPUT_START + ("hint: ",))]
            if not quotes:
                continue
            with self.subTest(row=situation):
                if situation in ELSEWHERE:
                    continue
                self.assertTrue(situation in CASES, "a row that quotes output names no case")
                lines = run_case(situation).err.splitlines()
                for quote in quotes:
                    pattern = ".*?".join(re.escape(part) for part in quote.split("..."))
                    self.assertTrue(any(re.fullmatch(pattern, line) for line in lines),
                                    "not a line the run writes: %s\nit writes:\n%s"
                                    % (quote, "\n".join(lines)))
                rows += 1
        self.assertGreaterEqual(rows, 30)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
