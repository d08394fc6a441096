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
"""
import argparse
import collections
import concurrent.futures
import os
import random
import re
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("scorer")
    parser.add_argument("--files", type=int, default=600)
    parser.add_argument("--seed", type=int, default=2026)
    parser.add_argument("--show", metavar="END", help="print the runs of up to 5 files of this end")
    args = parser.parse_args()
    scorer = os.path.abspath(args.scorer)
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
    if bad or no_edit > 0.25:
        sys.exit(1)


if __name__ == "__main__":
    main()
