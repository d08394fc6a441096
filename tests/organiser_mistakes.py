#!/usr/bin/env python3
"""Contest files with the mistakes organisers make, each hint followed
literally until the results come: the results must be the contest meant.

Usage: organiser_mistakes.py SCORER [--files N] [--seed S] [--show]

Each file is a contest meant (1 to 50 contestants) written with one to three
mistakes: spreadsheet exports, typing slips, copy and paste, at the start,
the middle or the end. The scorer runs on it; every edit its hints and
warnings propose, in their fixed forms, is made as written, and the file is
run again, as often as there is an edit to make. A file ends in one of:

  meant      exit 0 and results.dat the contest meant
  no edit    a mistake said with no edit to follow (the organiser mends it)
  warned     exit 0, results.dat not what was meant, and a warning said so
  WRONG      exit 0, results.dat not what was meant, and nothing said:
             a contestant lost, a wrong name or a wrong score
  STUCK      an edit followed that changed nothing, or no end in 10 runs
  LONG LINE  a line of stderr over 200 characters

It fails on any WRONG, STUCK or LONG LINE, and where over a quarter of the files end
with no edit to follow.

Then the mistakes nobody listed (--cases files, a seed stream of their own):
decorated names, scores on another scale or in another notation, separators
and spreadsheet exports, counts written oddly, two contests in one file, text
pasted in, and where the file is; each class in several forms. Each file is
followed twice: literally (the edits in their fixed forms) and as a person
(the smallest edit the words describe). The table per class and form gives
the share that reaches the results meant each way; those that end with no
edit, wrong (exit 0 and not the results meant: a contestant lost, a wrong
name or score), stuck; and the first runs that end wrong with no warning. A
class fails the test on what ENFORCED holds it to: any wrong, stuck or
silent file, or a share below those there.
"""
import argparse
import collections
import concurrent.futures
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

NAMES = ["Dana", "Lee", "Kai", "Ren", "Ann", "Bob", "Zoë", "Mia", "Olu", "Tam", "Ivo", "Noor",
         "Sven", "Ines", "Yuki", "Omar", "Lena", "Paul", "Ada", "Eli"]
SECOND = ["Lee", "Ann", "Jo", "May", "Kim", "Ray"]


def final(scores):
    """The program's rule, in its order: the sum in reading order, less the
    lowest, less the highest, over 3; a score outside 0 to 10 counts as 0."""
    valid = [s if 0 <= s <= 10 else 0.0 for s in scores]
    total = 0.0
    for s in valid:
        total += s
    return (total - min(valid) - max(valid)) / 3


def shown(value):
    return "%.2f" % value


class Contest:
    """The contest meant, and the lines its file holds as typed."""

    def __init__(self, rng):
        n = rng.choice([1, 2, 3, 5, 8, 12, 20, 35, 50])
        self.rows = []
        for i in range(n):
            name = rng.choice(NAMES) + (str(i) if rng.random() < 0.5 else "")
            scores = [rng.choice([5, 6, 7, 8, 9, 10, 6.5, 7.5, 8.5, 9.5, 7.25]) for _ in range(5)]
            self.rows.append([name, scores])
        self.count = True  # the file starts with the count
        self.before = 0  # lines before the first contestant's
        self.lines = None  # set by render

    def render(self):
        self.before = 1 if self.count else 0
        self.lines = ([str(len(self.rows))] if self.count else []) + [
            " ".join([name] + [number(s) for s in scores]) for name, scores in self.rows]

    def meant(self):
        return "".join("%s %s\n" % (name, shown(final(scores))) for name, scores in self.rows)

    def first_row_line(self):
        return self.before  # index in lines of row 0


def number(s):
    return ("%g" % s)


# Each mistake edits the lines typed; it may also change what was meant
# (a name typed in two words is meant joined by "_", as results.dat holds one).

def row_index(c, rng):
    where = rng.choice(["start", "middle", "end"])
    n = len(c.rows)
    return {"start": 0, "middle": n // 2, "end": n - 1}[where]


def name_in_two_words(c, rng, written):
    """A contestant's name typed as two words, as `written` (first, second)
    gives them; meant joined by "_", as results.dat holds one."""
    i = row_index(c, rng)
    first = c.rows[i][0]
    second = rng.choice(SECOND)
    words = c.lines[c.first_row_line() + i].split(" ")
    if words[0] != first:
        return False  # another mistake has it already
    c.rows[i][0] = first + "_" + second
    c.lines[c.first_row_line() + i] = " ".join([written(first, second)] + words[1:])
    return True


def two_word_name(c, rng):
    return name_in_two_words(c, rng, lambda first, second: first + " " + second)


def quoted_two_word_name(c, rng):
    return name_in_two_words(c, rng, lambda first, second: '"%s %s"' % (first, second))


def score_slip(c, rng, slip):
    i = row_index(c, rng)
    words = c.lines[c.first_row_line() + i].split(" ")
    scores = [j for j, w in enumerate(words) if j > 0 and re.fullmatch(r"\d+(\.\d+)?", w)]
    if not scores:
        return False
    j = rng.choice(scores)
    typed = slip(float(words[j]))
    if typed is None:
        return False
    words[j] = typed
    c.lines[c.first_row_line() + i] = " ".join(words)
    return True


def decimal_comma(c, rng):
    return score_slip(c, rng, lambda s: number(s).replace(".", ",") if s != int(s) else None)


def doubled_point(c, rng):
    return score_slip(c, rng, lambda s: number(s).replace(".", "..") if s != int(s) else None)


def letter_o(c, rng):
    return score_slip(c, rng, lambda s: "1O" if s == 10 else None)


def letter_l(c, rng):
    return score_slip(c, rng, lambda s: number(s).replace("1", "l") if "1" in number(s) else None)


def full_width(c, rng):
    return score_slip(c, rng, lambda s: "".join(chr(0xFF10 + int(d)) if d.isdigit() else d
                                                for d in number(s)))


def zero_width_space(c, rng):
    return score_slip(c, rng, lambda s: number(s) + "\u200b")


def two_points(c, rng):  # 8.5.5: what was meant cannot be known
    return score_slip(c, rng, lambda s: number(s) + ".5" if s != int(s) else None)


def no_break_space_between(c, rng):
    i = row_index(c, rng)
    k = rng.randrange(1, 5)
    words = c.lines[c.first_row_line() + i].split(" ")
    c.lines[c.first_row_line() + i] = " ".join(words[:k]) + "\u00a0" + " ".join(words[k:])


def totals_column(c, rng):
    for i, (name, scores) in enumerate(c.rows):
        c.lines[c.first_row_line() + i] += " " + number(sum(scores))


def sixth_score(c, rng):  # which is the extra one cannot be known
    i = row_index(c, rng)
    c.lines[c.first_row_line() + i] += " 7"


def missing_score(c, rng):  # which is missing cannot be known
    i = row_index(c, rng)
    c.lines[c.first_row_line() + i] = c.lines[c.first_row_line() + i].rsplit(" ", 1)[0]


def no_count(c, rng):
    if c.count:
        c.lines.pop(0)
        c.count = False
        c.before -= 1


def count_too_high(c, rng):
    if c.count:
        c.lines[0] = str(len(c.rows) + rng.choice([1, 2, 5]))


def count_too_low(c, rng):
    if c.count and len(c.rows) > 1:
        c.lines[0] = str(len(c.rows) - 1)


def words_after_count(c, rng):
    if c.count:
        c.lines[0] += " contestants"


def heading(c, rng):
    if c.count:
        c.lines[0] = "Contest results"
        c.count = False


def titles_after_count(c, rng):
    if c.count:
        c.lines.insert(1, "Name Judge1 Judge2 Judge3 Judge4 Judge5")
        c.before += 1


def error_row(c, rng):
    i = row_index(c, rng)
    c.lines.insert(c.first_row_line() + i,
                   "#VALUE!,#VALUE!,#DIV/0!,#DIV/0!,#DIV/0!,#DIV/0!")


def export(c, rng):
    """The whole contest from a spreadsheet: CSV with commas, semicolons and
    decimal commas, or tabs; titles or not; the count kept or not."""
    kind = rng.choice(["comma", "semicolon", "tab", "quoted"])
    titles = rng.random() < 0.6
    count = rng.random() < 0.5
    sep = {"comma": ",", "semicolon": ";", "tab": "\t", "quoted": ","}[kind]
    rows = []
    if titles:
        rows.append(sep.join(["Name"] + ["Judge %d" % (j + 1) for j in range(5)]))
    for line in c.lines[c.first_row_line():]:
        words = line.split(" ")
        if kind == "semicolon":
            words = [words[0]] + [w.replace(".", ",") for w in words[1:]]
        if kind == "quoted":
            words = ['"%s"' % w.replace(".", ",") if "." in w else w for w in words]
        rows.append(sep.join(words))
    c.lines = ([str(len(c.rows))] if count else []) + rows
    c.count = count


def point_left_out(c, rng):  # valid input: 85 counts as 0
    return score_slip(c, rng, lambda s: number(s).replace(".", "") if 1 <= s < 10 and
                      len(number(s)) == 3 else None)


def quoted_name(c, rng):  # valid input: the quotes are part of the name
    i = row_index(c, rng)
    line = c.lines[c.first_row_line() + i]
    name, rest = line.split(" ", 1)
    c.lines[c.first_row_line() + i] = rng.choice(['"%s"', "\u201c%s\u201d"]) % name + " " + rest


def no_break_space_in_name(c, rng):  # valid input: one word to the program
    return name_in_two_words(c, rng, lambda first, second: first + "\u00a0" + second)


def totals_row(c, rng):  # valid input where the count takes it in
    sums = [sum(scores[k] for _, scores in c.rows) for k in range(5)]
    c.lines.append(" ".join(["Total"] + [number(s) for s in sums]))
    if c.count and rng.random() < 0.7:
        c.lines[0] = str(len(c.rows) + 1)  # counted as a row


MISTAKES = {
    "85 for 8.5": point_left_out,
    "a name in quotes": quoted_name,
    "a no-break space in a name": no_break_space_in_name,
    "a totals row": totals_row,
    "a name in two words": two_word_name,
    "a quoted name in two words": quoted_two_word_name,
    "a decimal comma": decimal_comma,
    "a doubled point": doubled_point,
    "the letter O for 0": letter_o,
    "the letter l for 1": letter_l,
    "full-width digits": full_width,
    "a zero-width space": zero_width_space,
    "two points": two_points,
    "a no-break space": no_break_space_between,
    "a totals column": totals_column,
    "a sixth score": sixth_score,
    "a score missing": missing_score,
    "no count": no_count,
    "a count too high": count_too_high,
    "a count too low": count_too_low,
    "words after the count": words_after_count,
    "a heading for the count": heading,
    "titles after the count": titles_after_count,
    "a row of error values": error_row,
    "a spreadsheet's export": export,
}


def make(seed):
    rng = random.Random(seed)
    c = Contest(rng)
    c.render()
    names = []
    chosen = [rng.choice(sorted(MISTAKES)) for _ in range(rng.choice([1, 1, 1, 2, 2, 3]))]
    if "a spreadsheet's export" in chosen:
        chosen = ["a spreadsheet's export"]  # of the whole file, alone
    # A row added moves those after it: last.
    chosen.sort(key=lambda name: name == "a row of error values")
    for name in chosen:
        if name in names or MISTAKES[name](c, rng) is False:
            continue
        names.append(name)
    if not names:
        name = "a name in two words"
        two_word_name(c, rng)
        names.append(name)
    ending = "\r\n" if rng.random() < 0.3 else "\n"
    return ending.join(c.lines) + ending, c.meant(), names


EDIT = re.compile(
    r'write line (\d+) as "((?:[^"\\]|\\.)*)"'
    r'|write "((?:[^"\\]|\\.)*)" as a line of its own before line (\d+)'
    r'|delete line (\d+)'
    r'|write the count as (\d+)'
    r'|rename "((?:[^"\\]|\\.)*)" to "((?:[^"\\]|\\.)*)"')


def edits_of(err):
    """Every edit the hints and warnings propose, in file order."""
    found = []
    for line in err.splitlines():
        if not (line.startswith("hint: ") or line.startswith("warning: ")):
            continue
        for m in EDIT.finditer(line):
            found.append(m.groups())
    return found


def follow(contest, edits):
    """The contest with every edit made as written: the lines' edits from the
    last line up, so that each line number holds; then the count."""
    ending = "\r\n" if "\r\n" in contest else "\n"
    lines = contest.split(ending)
    if lines and lines[-1] == "":
        lines.pop()
    by_line = []
    count = None
    seen = set()
    for g in edits:
        if g in seen:
            continue
        seen.add(g)
        if g[0]:
            by_line.append((int(g[0]), 1, "write", g[1]))
        elif g[3]:
            by_line.append((int(g[3]), 0, "insert", g[2]))
        elif g[4]:
            by_line.append((int(g[4]), 1, "delete", None))
        elif g[5]:
            count = g[5]
        elif g[6]:
            for i, line in enumerate(lines):
                lines[i] = line.replace(g[6], g[7])
    for number, _, what, text in sorted(by_line, key=lambda e: (e[0], e[1]), reverse=True):
        if what == "write":
            lines[number - 1] = text
        elif what == "insert":
            lines.insert(number - 1, text)
        else:
            del lines[number - 1]
    if count is not None:
        for i, line in enumerate(lines):
            if line.strip():
                words = line.split()
                lines[i] = line.replace(words[0], count, 1)
                break
    return ending.join(lines) + ending


def outcome(scorer, seed):
    contest, meant, names = make(seed)
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "corvanta.dat")
        runs = []
        for _ in range(10):
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write(contest)
            done = subprocess.run([scorer], cwd=folder, stdin=subprocess.DEVNULL,
                                  capture_output=True)
            err = done.stderr.decode("utf-8", "replace")
            runs.append((contest, err))
            if any(len(line) > 200 for line in err.splitlines()):
                return "LONG LINE", names, runs
            edits = edits_of(err)
            results = None
            if done.returncode == 0:
                with open(os.path.join(folder, "results.dat"), encoding="utf-8",
                          newline="") as f:
                    results = f.read().replace("\r\n", "\n")
            if results == meant:
                return "meant", names, runs
            if not edits:
                if done.returncode != 0:
                    return "no edit", names, runs
                return ("warned" if "warning: " in err else "WRONG"), names, runs
            followed = follow(contest, edits)
            if followed == contest:
                return "STUCK", names, runs
            contest = followed
        return "STUCK", names, runs


# ---------------------------------------------------------------------------
# The mistakes nobody listed: classes of them, each in several forms, made
# into files of their own (a seed stream apart from the files above, whose
# table stays as it was). Each form edits the typed lines of a contest and
# may change where the file is or what was meant (a contestant who did not
# start, left out; a second contest in the file, not scored).


class Case:
    """A contest file as an organiser left it: the files in their folder,
    where the scorer is run, and the results they meant."""

    def __init__(self, c, klass, form):
        self.contest = c
        self.klass = klass
        self.form = form
        self.path = "corvanta.dat"  # where the contest file is, from the folder run in
        self.text = None
        self.meant = None
        self.left_out = set()  # rows the organiser meant to leave out of the results
        self.zero = set()  # rows the organiser meant to score 0 (did not start, disqualified)

    def finish(self, ending):
        c = self.contest
        self.text = ending.join(c.lines) + ending
        rows = []
        for i, (name, scores) in enumerate(c.rows):
            if i in self.left_out:
                continue
            rows.append("%s %s\n" % (name, shown(0.0 if i in self.zero else final(scores))))
        self.meant = "".join(rows)


def row_line(c, i):
    return c.first_row_line() + i


def all_rows(c, fn):
    for i in range(len(c.rows)):
        c.lines[row_line(c, i)] = fn(i, c.lines[row_line(c, i)])


def some_rows(c, rng, fn):
    """The decoration on one row or on every row."""
    if rng.random() < 0.5:
        all_rows(c, fn)
    else:
        i = row_index(c, rng)
        c.lines[row_line(c, i)] = fn(i, c.lines[row_line(c, i)])


def decorate(fmt, every=False):
    def form(case, c, rng):
        def one(i, line):
            name, rest = line.split(" ", 1)
            return fmt.format(name=name, n=i + 1) + " " + rest
        (all_rows if every else lambda c, fn: some_rows(c, rng, fn))(c, one)
    return form


QUOTES = [("'", "'"), ("\u2018", "\u2019"), ("\u201c", "\u201d"), ("\u00ab", "\u00bb"),
          ('"', '"'), ("\u201e", "\u201c"), ("\u2039", "\u203a"), ("\u00bb", "\u00ab"),
          ("\u201a", "\u2019"), ("`", "'")]


def quoted(case, c, rng):
    left, right = rng.choice(QUOTES)
    some_rows(c, rng, lambda i, line: left + line.replace(" ", right + " ", 1))


DECORATED = {
    "label Vera:": decorate("{name}:"),
    "label Name=Pia": decorate("Name={name}"),
    "label Name: Ruth": decorate("Name: {name}"),
    "label Name:Ruth": decorate("Name:{name}"),
    "list 1. Lee": decorate("{n}. {name}", every=True),
    "list 1) Lee": decorate("{n}) {name}", every=True),
    "list #1 Lee": decorate("#{n} {name}", every=True),
    "list 1 - Lee": decorate("{n} - {name}", every=True),
    "list 1.Ivan": decorate("{n}.{name}", every=True),
    "list 1)Ivan": decorate("{n}){name}", every=True),
    "quotes of a kind": quoted,
}


def every_score(c, fn):
    def one(i, line):
        words = line.split(" ")
        return " ".join(words[:1] + [fn(w) for w in words[1:]])
    all_rows(c, one)


def one_score(c, rng, fn, whole_line=False):
    i = row_index(c, rng)
    words = c.lines[row_line(c, i)].split(" ")
    j = rng.randrange(1, 6)
    typed = fn(float(words[j]), words[j])
    if typed is None:
        return None
    words[j] = typed
    c.lines[row_line(c, i)] = " ".join(words)
    return i


def tenfold(w):
    return "%g" % (float(w) * 10)


WORDS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"]


def in_words(case, c, rng):
    for _ in range(20):
        if one_score(c, rng, lambda s, w: rng.choice([str.lower, str.title])(WORDS[int(s)])
                     if s == int(s) else None) is not None:
            return
    return False


def no_score(mark):
    def form(case, c, rng):
        one_score(c, rng, lambda s, w: mark)
    return form


def did_not_start(mark):
    """The contestant's scores given as one mark; meant left out or scored 0,
    as the organiser chose (the file cannot tell)."""
    def form(case, c, rng):
        i = row_index(c, rng)
        c.lines[row_line(c, i)] = c.lines[row_line(c, i)].split(" ")[0] + " " + mark
        (case.left_out if rng.random() < 0.5 else case.zero).add(i)
    return form


def empty_cell(case, c, rng):
    export_rows(c, rng, ",", titles=rng.random() < 0.5, count=True)
    i = row_index(c, rng)
    at = row_line(c, i)
    fields = c.lines[at].split(",")
    fields[rng.randrange(1, 6)] = ""
    c.lines[at] = ",".join(fields)


SCALE = {
    "out of 100": lambda case, c, rng: every_score(c, tenfold),
    "percent": lambda case, c, rng: every_score(c, lambda w: tenfold(w) + "%"),
    "8.5/10 once": lambda case, c, rng: one_score(c, rng, lambda s, w: w + "/10"),
    "8.5/10 each": lambda case, c, rng: every_score(c, lambda w: w + "/10"),
    "in words": in_words,
    "N/A": no_score("N/A"),
    "-": no_score("-"),
    "DNS": did_not_start("DNS"),
    "DQ": did_not_start("DQ"),
    "an empty cell": empty_cell,
}


def export_rows(c, rng, sep, titles, count, quote=False, decimal_comma=False):
    """The contest's rows as a spreadsheet exports them."""
    rows = []
    if titles:
        rows.append(sep.join(["Name"] + ["Judge %d" % (j + 1) for j in range(5)]))
    for line in c.lines[c.first_row_line():]:
        words = line.split(" ")
        if decimal_comma:
            words = words[:1] + [w.replace(".", ",") for w in words[1:]]
        if quote:
            words = ['"%s"' % w for w in words]
        rows.append(sep.join(words))
    c.lines = ([str(len(c.rows))] if count else []) + rows
    c.count = count
    c.before = len(c.lines) - len(c.rows)


def spreadsheet(sep, **kw):
    def form(case, c, rng):
        export_rows(c, rng, sep, titles=rng.random() < 0.5, count=kw.get("count", rng.random() < 0.5),
                    quote=kw.get("quote", False), decimal_comma=kw.get("decimal_comma", False))
        if kw.get("totals_row"):
            sums = [sum(scores[k] for _, scores in c.rows) for k in range(5)]
            c.lines.append(sep.join(["Total"] + [number(s) for s in sums]))
        if kw.get("totals_column"):
            for i, (_, scores) in enumerate(c.rows):
                c.lines[row_line(c, i)] += sep + number(sum(scores))
        if kw.get("empty_rows"):
            for _ in range(rng.choice([1, 2])):
                at = rng.randrange(c.first_row_line(), len(c.lines) + 1)
                c.lines.insert(at, rng.choice(["", sep * 5]))
    return form


def thousands(case, c, rng):
    n = rng.choice([1054, 1200, 2311])
    c.rows = [[rng.choice(NAMES) + str(i), [rng.choice([5, 6, 7, 8, 9, 6.5, 8.5]) for _ in range(5)]]
              for i in range(n)]
    c.render()
    c.lines[0] = rng.choice(["{:,}", "{:_}"]).format(n).replace("_", rng.choice([" ", ".", "\u00a0", "'"]))


def slashes(case, c, rng):
    sep = rng.choice(["/", " / "])
    all_rows(c, lambda i, line: line.split(" ", 1)[0] + " " + line.split(" ", 1)[1].replace(" ", sep))


SEPARATORS = {
    "comma-space": lambda case, c, rng: all_rows(c, lambda i, line: line.replace(" ", ", ")),
    "slashes": slashes,
    "CSV with the count": spreadsheet(",", count=True),
    "CSV, no count": spreadsheet(",", count=False),
    "semicolons, decimal commas": spreadsheet(";", decimal_comma=True),
    "tabs": spreadsheet("\t"),
    "CSV, a totals row": spreadsheet(",", totals_row=True),
    "CSV, a totals column": spreadsheet(",", totals_column=True),
    "quoted fields": spreadsheet(",", quote=True),
    "quoted decimal commas": spreadsheet(",", quote=True, decimal_comma=True),
    "empty rows": spreadsheet(",", empty_rows=True),
    "thousands in the count": thousands,
}


def count_line(fn):
    def form(case, c, rng):
        n = len(c.rows)
        text = fn(n, rng)
        if text is None:
            return False
        c.lines[0] = text
    return form


def count_at_end(fmt):
    def form(case, c, rng):
        n = c.lines.pop(0)
        c.count = False
        c.before = 0
        c.lines.append(fmt.format(n=n))
    return form


COUNTS = {
    "Count 5 at the end": count_at_end("Count {n}"),
    "(5 contestants) at the end": count_at_end("({n} contestants)"),
    "5 at the end": count_at_end("{n}"),
    "in words": count_line(lambda n, rng: rng.choice([str.lower, str.title])(WORDS[n])
                           if n <= 10 else None),
    "negative": count_line(lambda n, rng: "-%d" % n),
    "far too large": count_line(lambda n, rng: rng.choice(["%d%d" % (n, n), "%d000" % n,
                                                           "99999999999"])),
    "n=3": count_line(lambda n, rng: rng.choice(["n=%d", "N = %d", "n: %d", "#%d"]) % n),
    "3 contestants": count_line(lambda n, rng: rng.choice(["%d contestants", "%d entries",
                                                           "Contestants: %d", "%d in all"]) % n),
}


def second_contest(between):
    """A second count and its rows after the first contest's; meant: the first
    or the second, as the organiser chose (the file cannot tell)."""
    def form(case, c, rng):
        k = rng.choice([1, 2, 3, 5])
        more = [[rng.choice(NAMES) + "x%d" % j, [rng.choice([5, 6, 7, 8, 9]) for _ in range(5)]]
                for j in range(k)]
        c.lines += between + [str(k)] + [" ".join([n] + [number(s) for s in sc]) for n, sc in more]
        if rng.random() < 0.5:
            c.rows = more  # the organiser meant the second (the first was scored before)
    return form


TWO = {
    "right after": second_contest([]),
    "after an empty line": second_contest([""]),
    "after a title": second_contest(["", "Juniors"]),
}


HEADERS = [["From: Ann Lee <ann@example.org>", "Sent: Monday, 2 March 2026 18:04",
            "To: scores@example.org", "Subject: Corvanta scores", ""],
           ["---------- Forwarded message ---------", "From: Bob <bob@example.org>",
            "Date: Sun, 1 Mar 2026 at 20:11", "Subject: Fwd: results", "To: Ann", ""]]
SIGNATURES = [["", "--", "Ann Lee", "Corvanta club secretary"], ["", "Best regards,", "Bob"],
              ["Sent from my phone"]]
TITLES = ["Corvanta 2026 final", "Results of the spring contest", "CORVANTA SCORES"]
NOTES = [["", "Judge 3 left early."], ["Note: scores checked by Bob"], ["", "(draft)"]]


def pasted(where, choices):
    def form(case, c, rng):
        text = rng.choice(choices)
        text = [text] if isinstance(text, str) else list(text)
        if where == "start":
            c.lines = text + c.lines
            c.before += len(text)
        else:
            c.lines = c.lines + text
    return form


PASTED = {
    "an e-mail's header": pasted("start", HEADERS),
    "a signature": pasted("end", SIGNATURES),
    "a title": pasted("start", TITLES),
    "notes at the end": pasted("end", NOTES),
}


def placed(path):
    def form(case, c, rng):
        case.path = path(rng) if callable(path) else path
    return form


WHERE = {
    "a sub-folder": placed(lambda rng: rng.choice(["contest", "Corvanta 2026", "scores"]) +
                           "/corvanta.dat"),
    "corvanta_dat.txt": placed("corvanta_dat.txt"),
    "corvanta.dat.dat": placed("corvanta.dat.dat"),
    "Corvanta.DAT": placed("Corvanta.DAT"),
    "corvanta.txt": placed("corvanta.txt"),
}


CLASSES = {
    "decorated names": DECORATED,
    "another scale or notation": SCALE,
    "separators and exports": SEPARATORS,
    "counts written oddly": COUNTS,
    "two contests in one file": TWO,
    "text pasted in": PASTED,
    "where the file is": WHERE,
}


def make_case(seed):
    rng = random.Random(seed)
    klass = rng.choice(sorted(CLASSES))
    form = rng.choice(sorted(CLASSES[klass]))
    for _ in range(20):
        c = Contest(rng)
        c.render()
        case = Case(c, klass, form)
        if CLASSES[klass][form](case, c, rng) is not False:
            break
    case.finish("\r\n" if rng.random() < 0.3 else "\n")
    return case


# Two followers of the advice. Literally: only the edits in the fixed forms
# (and a command in brackets, or a file's rename, as written), the first
# where the hint offers several. As a person: one who reads the words and
# makes the smallest edit they describe, knowing only the file and the
# words; as its organiser they know their contest, which they use only to
# answer what the words ask of them (is "1. Lee" one name? is 8.5 meant?
# which choice is theirs? what did the judge give?).

HEADER = re.compile(r"^(?:contest-scorer|warning): ([^:\n]*?)(?::(\d+))?: (.*)$")
QUOTE_CHARS = "'\"\u2018\u2019\u201a\u201b\u201c\u201d\u201e\u201f\u00ab\u00bb\u2039\u203a`"


def diagnostics(err):
    """stderr as (line or None, what, hint text) per error and warning."""
    found = []
    for line in err.splitlines():
        m = HEADER.match(line)
        if m:
            # A warning may write its edit in its own line: it counts as its hint's.
            found.append([int(m.group(2)) if m.group(2) else None, m.group(3),
                          m.group(3) if line.startswith("warning: ") and EDIT.search(line) else ""])
        elif line.startswith("hint: ") and found:
            # A hint over several lines was broken at a "; ", which went.
            found[-1][2] += ("; " if found[-1][2] else "") + line[len("hint: "):]
    return found


def alternatives(text):
    """The edits of a hint, grouped by choice: the groups a ", or " parts."""
    groups = [[]]
    last = 0
    for m in EDIT.finditer(text):
        between = text[last:m.start()]
        if groups[-1] and re.search(r"\bor\b", between):
            groups.append([])
        groups[-1].append((m.groups(), text[max(0, m.start() - 80):m.start()]))
        last = m.end()
    return [g for g in groups if g]


# A command to run, in brackets or on a hint line of its own: another folder
# to run in, or a file renamed.
COMMAND = re.compile(r"""(?:^hint: |\(|; )cd (?:"([^"]+)"|'([^']+)'|([^\s'"&]+)) && \S*contest-scorer"""
                     r"""|(?:^hint: |\(|; )mv (?:--? )?(?:"([^"]+)"|'([^']+)'|([^\s'"]+)) """
                     r"""['"]?corvanta\.dat['"]?""")


def command_of(m):
    """(folder, file renamed) of a COMMAND match, either None."""
    folder = m.group(1) or m.group(2) or m.group(3)
    renamed = m.group(4) or m.group(5) or m.group(6)
    return folder, renamed


def joined_hints(err):
    """The warnings' lines and the hints, a hint broken over several lines
    (at a "; ", which went) joined again."""
    out = []
    previous = ""
    for line in err.splitlines():
        if line.startswith("hint: ") and previous.startswith("hint: "):
            out[-1] += "; " + line[len("hint: "):]
        elif line.startswith("hint: ") or line.startswith("warning: "):
            out.append(line)
        previous = line
    return out


class State:
    """What the organiser has: the folder's files and where they run."""

    def __init__(self, files, cwd=""):
        self.files = dict(files)
        self.cwd = cwd

    def key(self):
        return (tuple(sorted(self.files.items())), self.cwd)

    def contest_path(self):
        return os.path.join(self.cwd, "corvanta.dat") if self.cwd else "corvanta.dat"

    def contest(self):
        return self.files.get(self.contest_path())


def split_lines(text):
    ending = "\r\n" if "\r\n" in text else "\n"
    lines = text.split(ending)
    if lines and lines[-1] == "":
        lines.pop()
    return lines, ending


def number_of(word):
    try:
        return float(word)
    except ValueError:
        return None


def bare(name):
    """A name as its organiser knows it: decorations gone."""
    name = name.strip(QUOTE_CHARS + ":")
    name = re.sub(r"^(?:Name[=:]|#?\d+[.)]?-?)", "", name)
    return name.strip(QUOTE_CHARS + ":")


def is_meant_row(case, text):
    words = text.split()
    if len(words) != 6:
        return False
    scores = [number_of(w) for w in words[1:]]
    if None in scores:
        return False
    for i, (name, meant) in enumerate(case.contest.rows):
        if name == words[0] and (scores == meant or (i in case.zero and scores == [0] * 5)):
            return True
    return False


def meant_count(case):
    return len(case.contest.rows) - len(case.left_out)


def ranged_choices(hint):
    """The choices of a hint that deletes lines in words ("delete lines 1 to
    4"), each as its delete edits, in the groups alternatives() gives; none
    where the hint deletes no range."""
    if not re.search(r"delete lines \d+ to \d+", hint):
        return []
    groups = []
    for part in re.split(r"; or,? ", hint):
        group = [(m.groups(), "") for m in EDIT.finditer(part)]
        for m in re.finditer(r"delete lines (\d+) to (\d+)", part):
            group += [((None,) * 4 + (str(n),) + (None,) * 3, "")
                      for n in range(int(m.group(1)), int(m.group(2)) + 1)]
        if group:
            groups.append(group)
    return groups


def agrees(case, lines, group):
    """True if every edit of the group is what its organiser knows to be so."""
    for g, _ in group:
        if g[0]:
            n, text = int(g[0]), g[1].replace('\\"', '"')
            if re.fullmatch(r"\d+", text):
                if int(text) != meant_count(case):
                    return False
            elif not is_meant_row(case, text):
                return False
        elif g[3]:
            text = g[2]
            if not (is_meant_row(case, text) or text == str(meant_count(case))):
                return False
        elif g[4]:
            n = int(g[4])
            if 0 < n <= len(lines) and is_meant_row(case, lines[n - 1]):
                return False
            row = row_of(case, lines[n - 1]) if 0 < n <= len(lines) else None
            if row is not None and row not in case.left_out:
                return False
        elif g[5]:
            if int(g[5]) != meant_count(case):
                return False
    return True


def name_of(case, line):
    """The contestant's name the organiser reads on line, or None."""
    words = line.replace(",", " ").replace(";", " ").replace("\t", " ").split()
    for k in (1, 2):
        name = bare("_".join(bare(w) for w in words[:k] if bare(w)))
        if any(meant == name for meant, _ in case.contest.rows):
            return name
    return None


def row_of(case, line, before=()):
    """The contestant the organiser takes line to be, by its name: of two of
    one name, the one as many lines down as the `before` lines hold it."""
    name = name_of(case, line)
    if name is None:
        return None
    seen = sum(1 for earlier in before if name_of(case, earlier) == name)
    rows = [i for i, (meant, _) in enumerate(case.contest.rows) if meant == name]
    return rows[min(seen, len(rows) - 1)]


def apply(state, line_edits, count, renames, cwd):
    """The edits made as the literal follower makes them: lines from the last
    up, then the count; then a file renamed or another folder run in."""
    new = State(state.files, state.cwd)
    path = new.contest_path()
    text = new.contest()
    if text is not None and (line_edits or count is not None):
        lines, ending = split_lines(text)
        # Each edit once, in the order read; a line's later write in place of its earlier.
        unique = list(dict.fromkeys(line_edits))
        for number, _, what, t in sorted(unique, key=lambda e: (e[0], e[1]), reverse=True):
            if what == "write" and 0 < number <= len(lines):
                lines[number - 1] = t
            elif what == "insert" and 0 < number <= len(lines) + 1:
                lines.insert(number - 1, t)
            elif what == "delete" and 0 < number <= len(lines):
                del lines[number - 1]
            elif what == "bom" and lines:
                lines[0] = lines[0].lstrip("\ufeff")
        if count is not None:
            for i, line in enumerate(lines):
                if line.strip():
                    lines[i] = line.replace(line.split()[0], count, 1)
                    break
        new.files[path] = ending.join(lines) + ending
    for old, to in renames:
        src = os.path.join(new.cwd, old) if new.cwd else old
        if src in new.files:
            dst = os.path.join(new.cwd, to) if new.cwd else to
            new.files[dst] = new.files.pop(src)
    if cwd is not None:
        target = os.path.normpath(os.path.join(new.cwd, cwd))
        if any(f.startswith(target + "/") for f in new.files):
            new.cwd = target
    return new


def as_line_edit(g, lines, renames):
    """A fixed-form edit as (line, order, what, text), or None for a rename,
    which goes to renames (a file's where one is named, else a name's)."""
    if g[0]:
        return (int(g[0]), 1, "write", g[1].replace('\\"', '"'))
    if g[3]:
        return (int(g[3]), 0, "insert", g[2].replace('\\"', '"'))
    if g[4]:
        return (int(g[4]), 1, "delete", None)
    if g[6]:
        renames.append((g[6], g[7]))
    return None


def literally(case, state, err):
    """The literal follower's next state, or None where no edit is written."""
    text = state.contest() or ""
    lines, _ = split_lines(text)
    line_edits, count, renames, cwd = [], None, [], None
    found = choices = False
    for line in joined_hints(err):
        for m in COMMAND.finditer(line):
            found = True
            folder, renamed = command_of(m)
            if folder:
                cwd = folder
            else:
                renames.append((renamed, "corvanta.dat"))
        groups = alternatives(line)
        if len(groups) > 1 or ranged_choices(line):
            choices = True
            continue  # a choice is the organiser's to make, not the letter's
        if not groups:
            continue
        for g, _ in groups[0]:
            found = True
            if g[5]:
                count = g[5]
                continue
            e = as_line_edit(g, lines, renames)
            if e:
                line_edits.append(e)
    if not found:
        return CHOICE if choices else None
    text_renames = [(a, b) for a, b in renames if a not in state.files and
                    os.path.join(state.cwd, a) not in state.files]
    file_renames = [r for r in renames if r not in text_renames]
    new = apply(state, line_edits, count, file_renames, cwd)
    if text_renames and new.contest() is not None:
        body = new.contest()
        for a, b in text_renames:
            body = body.replace(a, b)
        new.files[new.contest_path()] = body
    return new


def person_words(case, lines, number, what, hint):
    """What a person makes of a hint that writes no edit they take: the
    smallest edit its words describe, as line edits; None if none."""
    n = meant_count(case)
    line = lines[number - 1] if number and 0 < number <= len(lines) else None
    out = []
    if re.search(r"byte order mark", hint):
        return [(1, 1, "bom", None)]
    # What the file cannot tell, asked for by line: the organiser writes it.
    if line and re.search(r"add the missing|write the score|the score (?:the|each) judge gave|"
                          r"the score it stands for", hint):
        row = row_of(case, line, lines[:number - 1])
        if row is not None:
            name, scores = case.contest.rows[row]
            return [(number, 1, "write", " ".join([name] + [number_text(s) for s in scores]))]
    target = re.search(r"line (\d+) must hold the number of contestants alone", hint)
    if target:
        out.append((int(target.group(1)), 1, "write", str(n)))
    if (re.search(r"separated by spaces|a space in place of each separator", hint) and line
            and not (target and int(target.group(1)) == number)):
        mended = line
        if ";" in mended or re.search(r"decimal commas as points", hint):
            mended = re.sub(r"(\d),(\d)", r"\1.\2", mended) if ";" in mended else mended
        mended = re.sub(r"[,;\t/]", " ", mended)
        out.append((number, 1, "write", " ".join(mended.split())))
        return out
    if re.search(r"write it as a line of its own before line (\d+)", hint):
        at = int(re.search(r"before line (\d+)", hint).group(1))
        return [(at, 0, "insert", str(n))]
    if re.search(r"must start with the number of contestants", hint) and lines:
        if row_of(case, lines[0]) is None:
            return [(1, 1, "write", str(n))]
        return [(1, 0, "insert", str(n))]
    if line is None:
        return out or None
    if re.search(r"ordinary space", hint):
        out.append((number, 1, "write", line.replace("\u00a0", " ")))
    elif re.search(r"join (?:the name's|its) words with", hint) and one_name(case, hint):
        words = line.split()
        k = next((i for i, w in enumerate(words) if i and number_of(w) is not None), len(words))
        out.append((number, 1, "write", " ".join(["_".join(words[:k])] + words[k:])))
    elif re.search(r"leave out the quotes", hint):
        out.append((number, 1, "write", "".join(ch for ch in line if ch not in QUOTE_CHARS)))
    elif re.search(r"decimal comma as a point", hint):
        out.append((number, 1, "write", re.sub(r"(\d),(\d)", r"\1.\2", line)))
    elif re.search(r"delete the last number", hint):
        out.append((number, 1, "write", line.rsplit(None, 1)[0]))
    return out or None


def one_name(case, hint):
    """False where the hint asks whether words are one name and they are not."""
    asked = re.search(r'if "([^"]+)" is one name', hint)
    if not asked:
        return True
    joined = "_".join(asked.group(1).split())
    return any(name == joined for name, _ in case.contest.rows)


def number_text(s):
    return "%g" % s


def as_person(case, state, err):
    """The person's next state, or None where the words describe no edit."""
    text = state.contest() or ""
    lines, _ = split_lines(text)
    line_edits, count, renames, cwd = [], None, [], None
    acted = False
    for number, what, hint in diagnostics(err):
        taken = False
        for line in hint.split("; "):
            for m in COMMAND.finditer("hint: " + line):
                taken = True
                folder, renamed = command_of(m)
                if folder:
                    cwd = folder
                else:
                    renames.append((renamed, "corvanta.dat"))
        groups = alternatives(hint)
        ranges = ranged_choices(hint)
        if ranges:
            groups = ranges
        conditional = re.search(r"\bif\b", hint) is not None
        chosen = next((g for g in groups if agrees(case, lines, g)), None)
        if chosen is None and groups and not conditional:
            chosen = groups[0]
        if chosen:
            taken = True
            for g, _ in chosen:
                if g[5]:
                    count = g[5]
                    continue
                e = as_line_edit(g, lines, renames)
                if e:
                    line_edits.append(e)
        if not taken:
            held = re.search(r'holds "([^"]+)"[^"]*rename it to corvanta\.dat', hint)
            folder = re.search(r'(?:folder|in) "([^"]+)"', hint)
            if held:
                renames.append((held.group(1), "corvanta.dat"))
                taken = True
            elif folder and "corvanta.dat" not in folder.group(1):
                cwd = folder.group(1)
                taken = True
            else:
                words = person_words(case, lines, number, what, hint)
                if words:
                    line_edits += words
                    taken = True
        acted = acted or taken
    if not acted:
        return None
    text_renames = [(a, b) for a, b in renames if os.path.join(state.cwd, a) not in state.files
                    and a not in state.files]
    file_renames = [r for r in renames if r not in text_renames]
    new = apply(state, line_edits, count, file_renames, cwd)
    if text_renames and new.contest() is not None:
        body = new.contest()
        for a, b in text_renames:
            body = body.replace(a, b)
        new.files[new.contest_path()] = body
    return new


FOLLOWERS = {"literal": literally, "person": as_person}
CHOICE = "a choice"  # a follower's end where the words leave the choice to the organiser


def followers_hold():
    """The followers on hints whose reading is known: True if each makes the
    edit it should (so that the table measures the advice, not them)."""
    def contest(*rows):
        c = Contest(random.Random(0))
        c.rows = [[name, list(scores)] for name, scores in rows]
        return c
    lee = ("Lee", [8, 7, 6, 5, 4])
    ann_lee = ("Ann_Lee", [9, 8, 7, 6, 5])
    two = "2\n1. Lee 8 7 6 5 4\nAnn Lee 9 8 7 6 5\n"
    cases = [
        # (follower, rows meant, files, stderr, files after or None, folder run in after)
        ("literal", [lee], {"corvanta.dat": "1\nLee, 8, 7, 6, 5, 4\n"},
         'hint: fields are separated by spaces: write line 2 as "Lee 8 7 6 5 4"\n',
         {"corvanta.dat": "1\nLee 8 7 6 5 4\n"}, ""),
        ("literal", [lee], {"corvanta.dat": "2\nLee 8 7 6 5 4\nBo DNS\n"},
         "hint: to leave Bo out, delete line 3 and write the count as 1, or, to score Bo 0, "
         'write "Bo 0 0 0 0 0" as a line of its own before line 3\n',
         None, ""),
        ("literal", [lee], {"contest/corvanta.dat": "1\nLee 8 7 6 5 4\n"},
         "hint: the contest is in the folder contest: run it there\n"
         "hint: cd 'contest' && ./contest-scorer\n",
         {"contest/corvanta.dat": "1\nLee 8 7 6 5 4\n"}, "contest"),
        ("person", [lee], {"corvanta.dat": "2\nLee 8 7 6 5 4\nBo DNS\n"},
         'contest-scorer: corvanta.dat:3: contestant 2 ("Bo"): score 1 of 5 is "DNS"\n'
         "hint: to leave Bo out, delete line 3 and write the count as 1, or, to score Bo 0, "
         'write "Bo 0 0 0 0 0" as a line of its own before line 3\n',
         {"corvanta.dat": "1\nLee 8 7 6 5 4\n"}, ""),
        ("person", [lee], {"corvanta.dat": "8\n8 Lee 8 7 6 5 4\n"},
         'contest-scorer: corvanta.dat:2: contestant 1 ("8"): score 1 of 5 is "Lee"\n'
         'hint: a name is one word: if "8 Lee" is one name, join its words with "_"\n',
         None, ""),
        ("literal", [lee], {"contest/corvanta.dat": "1\nLee 8 7 6 5 4\n"},
         'hint: the contest is in the folder "contest": run it there (cd "contest" && '
         'contest-scorer)\n', {"contest/corvanta.dat": "1\nLee 8 7 6 5 4\n"}, "contest"),
        ("literal", [lee], {"corvanta.dat": "1\nLee 8 7 6 5 4\n"},
         "hint: the file must start with the number of contestants\n", None, ""),
        ("person", [lee, ann_lee], {"corvanta.dat": two},
         'contest-scorer: corvanta.dat:2: contestant 1 ("1."): score 1 of 5 is "Lee"\n'
         'hint: a name is one word: if "1. Lee" is one name, write line 2 as '
         '"1._Lee 8 7 6 5 4"\n', None, ""),
        ("person", [lee, ann_lee], {"corvanta.dat": "2\nLee 8 7 6 5 4\nAnn Lee 9 8 7 6 5\n"},
         'contest-scorer: corvanta.dat:3: contestant 2 ("Ann"): score 1 of 5 is "Lee"\n'
         'hint: a name is one word: if "Ann Lee" is one name, write line 3 as '
         '"Ann_Lee 9 8 7 6 5"\n',
         {"corvanta.dat": "2\nLee 8 7 6 5 4\nAnn_Lee 9 8 7 6 5\n"}, ""),
        ("person", [lee, ann_lee], {"corvanta.dat": "Lee,8,7,6,5,4\nAnn_Lee,9,8,7,6,5\n"},
         'contest-scorer: corvanta.dat:1: the number of contestants must be a whole number\n'
         "hint: fields are separated by spaces, not by commas or semicolons as in a "
         "spreadsheet's CSV export, and line 1 must hold the number of contestants alone, "
         "such as 3\n", {"corvanta.dat": "2\nAnn_Lee,9,8,7,6,5\n"}, ""),
        ("person", [lee], {"Corvanta.DAT": "1\nLee 8 7 6 5 4\n"},
         'contest-scorer: corvanta.dat: cannot open: No such file or directory\n'
         'hint: this folder holds "Corvanta.DAT": if it is the contest file, rename '
         '"Corvanta.DAT" to "corvanta.dat"\n', {"corvanta.dat": "1\nLee 8 7 6 5 4\n"}, ""),
        ("person", [lee, ann_lee], {"corvanta.dat": "1\nLee 8 7 6 5 4\nAnn_Lee 9 8 7 6 5\n"},
         "warning: corvanta.dat:3: 1 more contestant after the 1 that the count announces "
         '("Ann_Lee") was not scored: to score it, write the count as 2\n',
         {"corvanta.dat": "2\nLee 8 7 6 5 4\nAnn_Lee 9 8 7 6 5\n"}, ""),
    ]
    held = True
    for follower, rows, files, err, after, cwd in cases:
        case = Case(contest(*rows), "", "")
        new = FOLLOWERS[follower](case, State(files), err)
        got = None if new is None or new is CHOICE else (new.files, new.cwd)
        if got != (None if after is None else (after, cwd)):
            print("the %s follower misreads %r: %r" % (follower, err, got))
            held = False
    return held


def follow_case(scorer, case, follower):
    """How a case ends when its advice is followed: (end, first run silent
    and wrong, runs), end one of meant, no edit, wrong, stuck, long line."""
    state = State({case.path: case.text})
    runs = []
    silent = False
    seen = {state.key()}
    with tempfile.TemporaryDirectory() as top:
        for attempt in range(10):
            for entry in os.listdir(top):
                full = os.path.join(top, entry)
                (shutil.rmtree if os.path.isdir(full) else os.remove)(full)
            for path, text in state.files.items():
                full = os.path.join(top, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "w", encoding="utf-8", newline="") as f:
                    f.write(text)
            folder = os.path.join(top, state.cwd)
            done = subprocess.run([scorer], cwd=folder, stdin=subprocess.DEVNULL,
                                  capture_output=True)
            err = done.stderr.decode("utf-8", "replace")
            runs.append((state.contest() or "(no corvanta.dat in %r)" % state.cwd, err))
            if any(len(line) > 200 for line in err.splitlines()):
                return "long line", silent, runs
            results = None
            if done.returncode == 0:
                with open(os.path.join(folder, "results.dat"), encoding="utf-8",
                          newline="") as f:
                    results = f.read().replace("\r\n", "\n")
            if attempt == 0:
                silent = results is not None and results != case.meant and "warning: " not in err
            if results == case.meant:
                return "meant", silent, runs
            new = FOLLOWERS[follower](case, state, err)
            if new is CHOICE:
                return "no edit", silent, runs  # what to choose, said in words
            if new is None:
                return ("wrong" if results is not None else "no edit"), silent, runs
            if new.key() in seen:
                return "stuck", silent, runs
            seen.add(new.key())
            state = new
    return "stuck", silent, runs


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("scorer")
    parser.add_argument("--files", type=int, default=600)
    parser.add_argument("--seed", type=int, default=2026)
    parser.add_argument("--show", metavar="END", help="print the runs of up to 5 files of this end")
    parser.add_argument("--cases", type=int, default=1000,
                        help="files of the classes nobody listed (0: none)")
    parser.add_argument("--case-seed", type=int, default=36)
    parser.add_argument("--examples", type=int, default=0,
                        help="print the runs of this many files per bad end")
    args = parser.parse_args()
    scorer = os.path.abspath(args.scorer)
    if not followers_hold():
        sys.exit(1)
    seeds = [args.seed * 100000 + i for i in range(args.files)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        ends = list(pool.map(lambda s: outcome(scorer, s), seeds))
    table = collections.Counter(end for end, _, _ in ends)
    by_mistake = collections.defaultdict(collections.Counter)
    for end, names, _ in ends:
        for name in names:
            by_mistake[name][end] += 1
    kinds = ["meant", "no edit", "warned", "WRONG", "STUCK", "LONG LINE"]
    print("%-28s" % "mistake" + "".join("%10s" % k for k in kinds))
    for name in sorted(by_mistake):
        print("%-28s" % name + "".join("%10d" % by_mistake[name][k] for k in kinds))
    print("%-28s" % ("all %d files" % len(ends)) + "".join("%10d" % table[k] for k in kinds))
    bad = [(seed, e) for seed, e in zip(seeds, ends) if e[0] in ("WRONG", "STUCK", "LONG LINE")]
    shown_ends = [(seed, e) for seed, e in zip(seeds, ends) if e[0] == args.show][:5]
    for seed, (end, names, runs) in bad[:5] + shown_ends:
        print("\n%s (seed %d; %s):" % (end, seed, ", ".join(names)))
        for contest, err in runs:
            print("--- corvanta.dat:\n%s--- stderr:\n%s" % (contest, err))
    no_edit = table["no edit"] / len(ends)
    print("no edit to follow: %.0f%% of the files (at most 25%%)" % (100 * no_edit))
    failed = bad or no_edit > 0.25
    if args.cases:
        failed = report_cases(scorer, args) or failed
    if failed:
        sys.exit(1)


# What each class is held to, its advice in: "wrong" and "silent" (no file
# ends wrong, no first run is wrong in silence), "stuck" (none), "literal"
# and "person" (at least the share below reaches the results meant).
ALL = {"wrong", "silent", "stuck", "literal", "person"}
ENFORCED = {
    "decorated names": ALL,
    "counts written oddly": ALL,
    "text pasted in": ALL,
    "separators and exports": ALL,
    # Literal: what N/A, DNS or an empty cell stand for the file cannot tell.
    "another scale or notation": ALL - {"literal"},
    # Literal: which contest is meant is the organiser's choice.
    "two contests in one file": ALL - {"literal"},
    # Literal: a file's rename is no edit of its lines.
    "where the file is": ALL - {"literal"},
}
LITERAL_AT_LEAST = 90
PERSON_AT_LEAST = 97


def report_cases(scorer, args):
    """The table of the classes nobody listed, followed both ways; True if an
    enforced class fails."""
    seeds = [args.case_seed * 100000 + i for i in range(args.cases)]
    cases = [make_case(s) for s in seeds]
    work = [(case, follower) for case in cases for follower in FOLLOWERS]
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        ends = list(pool.map(lambda w: follow_case(scorer, *w), work))
    by = collections.defaultdict(lambda: collections.defaultdict(collections.Counter))
    examples = collections.defaultdict(list)
    for (case, follower), (end, silent, runs) in zip(work, ends):
        for key in (case.klass, case.klass + ": " + case.form, "all"):
            tally = by[key]
            tally[follower][end] += 1
            tally["files"][follower] += 1
            if silent and follower == "literal":
                tally["silent"]["first runs"] += 1
        if end in ("wrong", "stuck", "long line") or (silent and follower == "literal"):
            examples[(end if end != "meant" else "silent", follower, case.klass,
                      case.form)].append((case, runs))
    print("\n%-40s%6s%9s%9s%9s%9s%8s%8s%8s" % ("class: form", "files", "meant", "literal",
                                                 "person", "no edit", "wrong", "silent",
                                                 "stuck"))
    failures = []
    for key in sorted(by, key=lambda k: (k == "all", k)):
        t = by[key]
        files = t["files"]["literal"]
        lit = 100.0 * t["literal"]["meant"] / files
        per = 100.0 * t["person"]["meant"] / files
        wrong = "%d/%d" % (t["literal"]["wrong"], t["person"]["wrong"])
        stuck = "%d/%d" % (t["literal"]["stuck"] + t["literal"]["long line"],
                           t["person"]["stuck"] + t["person"]["long line"])
        noedit = "%d/%d" % (t["literal"]["no edit"], t["person"]["no edit"])
        label = key if ": " not in key else "  " + key.split(": ", 1)[1]
        meant = "%d/%d" % (t["literal"]["meant"], t["person"]["meant"])
        print("%-40s%6d%9s%8.0f%%%8.0f%%%9s%8s%8d%8s" % (label, files, meant, lit, per, noedit,
                                                        wrong, t["silent"]["first runs"], stuck))
        held = ENFORCED.get(key, set())
        broken = [name for name, bad in (
            ("wrong", t["literal"]["wrong"] or t["person"]["wrong"]),
            ("silent", t["silent"]["first runs"]),
            ("stuck", stuck != "0/0"),
            ("literal", lit < LITERAL_AT_LEAST),
            ("person", per < PERSON_AT_LEAST)) if bad and name in held]
        if broken:
            failures.append("%s: %s" % (key, ", ".join(broken)))
    print("(meant, no edit, wrong and stuck: files followed literally/as a person; silent: "
          "first runs that end with wrong results and no warning)")
    for (end, follower, _, _), found in sorted(examples.items()):
        for case, runs in found[:args.examples]:
            print("\n%s, %s (%s: %s):" % (end, follower, case.klass, case.form))
            for k, (contest, err) in enumerate(runs):
                if 0 < k < len(runs) - 1:
                    continue  # the first run and the last tell it
                print("--- run %d, corvanta.dat:\n%s--- stderr:\n%s" % (k + 1, contest[:400],
                                                                        err[:1200]))
    for failure in failures:
        print("FAILED %s" % failure)
    return bool(failures)


if __name__ == "__main__":
    main()
