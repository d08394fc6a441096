#!/usr/bin/env python3
"""Plants one mutant at a time in src/ and runs the test suite against it, to
find faults the tests would let through. A mutant is one small change a real
edit could make: a comparison flipped, an arithmetic or logical operator
swapped, a constant 0 or 1 changed, a negation dropped. Each is built and
tested in a copy of the tree, several at once; the tree itself is never
touched. Prints the mutants that survive (every test still passes).

Usage: tools/mutate.py [--jobs N] [--only REGEX] [--sample N [--seed S]] [--list] [FILE ...]
(default: every source of src/ built here). --sample tries N mutants drawn at random (seeded by S) from
all of them, for a share that stands for the whole (each drawn by a hash of its name, so that
edits elsewhere leave the rest of a sample as it was); --list prints the mutants it would try and
stops. It prints two shares killed: of all that built, and of those that built less the ones
listed in tools/equivalent_mutants.txt, mutants that change nothing a test could see (each with
its reason). A survivor is printed as an entry of that list would be written.
A tool for developers, not a CI step: a full run takes a while.
"""
import argparse
import concurrent.futures
import glob
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EQUIVALENTS = os.path.join(ROOT, "tools", "equivalent_mutants.txt")
# path:text of the line: 'old' -> 'new'   reason. The line is named by its text, not its number,
# so that an entry outlives edits elsewhere in the file; "#2" after the old text names the
# second of its kind on that line, where there are several.
ENTRY = re.compile(r"^(?P<path>[^:\s]+):(?P<line>.*): '(?P<old>[^']*)'(?:#(?P<nth>\d+))? -> "
                   r"'(?P<new>[^']*)'(?:\s{2,}(?P<reason>\S.*))?$")

# Binary operators as clang-format spaces them, so that templates, pointers
# and increments are left alone.
SWAPS = [
    (" < ", " <= "), (" <= ", " < "), (" > ", " >= "), (" >= ", " > "),
    (" == ", " != "), (" != ", " == "),
    (" + ", " - "), (" - ", " + "), (" * ", " / "), (" / ", " * "),
    (" += ", " -= "), (" -= ", " += "),
    (" && ", " || "), (" || ", " && "),
]
CONSTANT = re.compile(r"(?<![\w.'])([01])(?![\w.'])")
NEGATION = re.compile(r"(?<![\w)\]])!(?!=)")


def code_part(line):
    """The part of a line that is code: no preprocessor line, no comment."""
    if line.lstrip().startswith(("#", "//")):
        return ""
    cut = line.find("//")
    return line if cut < 0 else line[:cut]


def mutants(path):
    """(line number, column, old text, new text) for every mutant of a file."""
    found = []
    with open(path) as f:
        for number, line in enumerate(f, 1):
            code = code_part(line)
            # Leave string literals alone.
            masked = re.sub(r'"(?:\\.|[^"\\])*"', lambda m: " " * len(m.group()), code)
            for old, new in SWAPS:
                for match in re.finditer(re.escape(old), masked):
                    found.append((number, match.start(), old, new))
            for match in CONSTANT.finditer(masked):
                found.append((number, match.start(), match.group(), "1" if match.group() == "0" else "0"))
            for match in NEGATION.finditer(masked):
                found.append((number, match.start(), "!", ""))
    return found


def key(relative, line, old, new, nth):
    """What names a mutant in the list of equivalents: the file, the line's text, the swap."""
    return (relative.replace(os.sep, "/"), line.strip(), old.strip(), new.strip(), nth)


def entry(mutant_key, total):
    """The mutant as a line of the list of equivalents (without its reason)."""
    relative, line, old, new, nth = mutant_key
    return "%s:%s: '%s'%s -> '%s'" % (relative, line, old, "#%d" % nth if total > 1 else "", new)


def equivalents(path):
    """The keys of the mutants listed as equivalent, each with its reason; exits on a bad line."""
    listed = {}
    if not os.path.exists(path):
        return listed
    with open(path) as f:
        for number, text in enumerate(f, 1):
            if not text.strip() or text.startswith("#"):
                continue
            match = ENTRY.match(text.rstrip("\n"))
            if not match or not match.group("reason"):
                sys.exit("%s:%d: not path:line: 'old' -> 'new'   reason" % (path, number))
            listed[key(match.group("path"), match.group("line"), match.group("old"),
                       match.group("new"), int(match.group("nth") or 1))] = match.group("reason")
    return listed


def apply(text, number, column, old, new):
    lines = text.splitlines(keepends=True)
    line = lines[number - 1]
    assert line[column:column + len(old)] == old
    lines[number - 1] = line[:column] + new + line[column + len(old):]
    return "".join(lines)


class Worker:
    """A copy of the tree with its own build, for one mutant at a time."""

    def __init__(self, scratch, index):
        self.tree = os.path.join(scratch, "tree%d" % index)
        shutil.copytree(ROOT, self.tree, ignore=shutil.ignore_patterns("build*", ".git"))
        self.build = os.path.join(self.tree, "build")
        subprocess.run(["cmake", "-S", self.tree, "-B", self.build, "-DCMAKE_BUILD_TYPE=Release"],
                       check=True, capture_output=True)
        subprocess.run(["cmake", "--build", self.build, "-j3"], check=True, capture_output=True)

    def passes(self):
        """True if every test passes on the tree as it is."""
        return subprocess.run(["ctest", "--test-dir", self.build, "-j4", "--timeout", "60"],
                              capture_output=True).returncode == 0

    def verdict(self, relative, mutated):
        path = os.path.join(self.tree, relative)
        with open(path) as f:
            original = f.read()
        try:
            with open(path, "w") as f:
                f.write(mutated)
            if subprocess.run(["cmake", "--build", self.build, "-j3"],
                              capture_output=True).returncode != 0:
                return "stillborn"
            tests = subprocess.run(["ctest", "--test-dir", self.build, "-j4", "--timeout", "60",
                                    "--stop-on-failure"], capture_output=True)
            return "killed" if tests.returncode != 0 else "survived"
        finally:
            with open(path, "w") as f:
                f.write(original)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--only", help="only mutants whose line matches this regex")
    parser.add_argument("--sample", type=int, help="try this many, drawn at random")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--list", action="store_true", help="print the mutants and stop")
    parser.add_argument("files", nargs="*")
    args = parser.parse_args()
    # The other platform's files (and the header only they include) are not
    # built here: their mutants would all survive.
    other = ("/posix/", "_posix.cc") if os.name == "nt" else ("/windows/", "_windows.cc")
    other += ("/web/", "_web.cc")
    # WebAssembly's SIMD is built for the page alone (Emscripten).
    other += ("_wasm.cc",)
    files = args.files or sorted(f for f in glob.glob(os.path.join(ROOT, "src", "**", "*"),
                                                      recursive=True)
                                 if os.path.isfile(f) and f.endswith((".cc", ".h"))
                                 and not any(o in f for o in other))
    listed = equivalents(EQUIVALENTS)
    work = []
    named = set()
    for path in files:
        relative = os.path.relpath(os.path.abspath(path), ROOT)
        with open(path) as f:
            text = f.read()
        lines = text.splitlines()
        found = mutants(path)
        for number, column, old, new in found:
            if args.only and not re.search(args.only, lines[number - 1]):
                continue
            alike = [c for n, c, o, w in found if n == number and o == old and w == new]
            mutant_key = key(relative, lines[number - 1], old, new, alike.index(column) + 1)
            named.add(mutant_key)
            work.append((relative, number, column, old, new,
                         apply(text, number, column, old, new), lines[number - 1],
                         mutant_key, len(alike)))
    print("%d mutants in %d files" % (len(work), len(files)), flush=True)
    if not args.files and not args.only:
        for stale in sorted(set(listed) - named):
            print("listed as equivalent but no such mutant now: " + entry(stale, 2), flush=True)
    if args.sample and args.sample < len(work):
        # Drawn by a hash of each mutant's name and the seed, not by its place
        # in the list: an edit elsewhere in src/ leaves the rest of the sample
        # as it was, so that a sample can be tried again after a rebase.
        def draw(item):
            return hashlib.sha256(("%d %s" % (args.seed, entry(item[7], 2))).encode()).digest()

        work = sorted(sorted(work, key=draw)[:args.sample], key=lambda item: (item[0], item[1]))
        print("a sample of %d (seed %d)" % (len(work), args.seed), flush=True)
    if args.list:
        for item in work:
            print("(line %d) %s%s" % (item[1], entry(item[7], item[8]),
                                   "   EQUIVALENT " + listed[item[7]] if item[7] in listed else ""))
        return 0
    with tempfile.TemporaryDirectory() as scratch:
        # Some tests run the scorer as another user, who must reach it.
        os.chmod(scratch, 0o755)
        workers = [Worker(scratch, i) for i in range(args.jobs)]
        # A suite that fails without a mutant would kill every mutant.
        if not workers[0].passes():
            sys.exit("the tests fail on the unchanged tree: fix them first")
        free = list(workers)
        counts = {"killed": 0, "survived": 0, "stillborn": 0}
        survivors = []
        equivalent = 0

        def run(item):
            worker = free.pop()
            try:
                return item, worker.verdict(item[0], item[5])
            finally:
                free.append(worker)

        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            for done, (item, verdict) in enumerate(pool.map(run, work), 1):
                counts[verdict] += 1
                if done % 25 == 0:
                    print("%d of %d done" % (done, len(work)), flush=True)
                mutant_key, total = item[7], item[8]
                if verdict == "survived" and mutant_key in listed:
                    equivalent += 1
                    print("equivalent (line %d) %s   %s" % (
                        item[1], entry(mutant_key, total), listed[mutant_key]), flush=True)
                elif verdict == "survived":
                    survivors.append(entry(mutant_key, total))
                    print("SURVIVED (line %d) %s" % (item[1], survivors[-1]), flush=True)
                elif verdict == "killed" and mutant_key in listed:
                    # A test sees it after all: the entry is wrong.
                    print("killed though listed as equivalent: " + entry(mutant_key, total),
                          flush=True)
    print("%d killed, %d survived (%d of them listed as equivalent), %d did not build" % (
        counts["killed"], counts["survived"], equivalent, counts["stillborn"]))
    built = counts["killed"] + counts["survived"]
    if built:
        print("%.1f%% killed of the %d that built (%d)" % (
            100.0 * counts["killed"] / built, built, counts["killed"]))
    if built - equivalent:
        print("%.1f%% killed of the %d that built, the %d equivalent set aside" % (
            100.0 * counts["killed"] / (built - equivalent), built - equivalent, equivalent))
    return 1 if survivors else 0


if __name__ == "__main__":
    sys.exit(main())
