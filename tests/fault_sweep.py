#!/usr/bin/env python3
"""Fails each system call of a run in turn, with strace's fault injection, and
checks that nothing is lost: results.dat is the old file or the complete new
one, no temporary file is left, exit 0 only with the new results in place and
the whole message on stdout, and any other exit names the cause on stderr.
An interrupted read or write (EINTR) must be retried, and a lock another run
took first (EAGAIN) met with another name: the run then succeeds.

The calls come from a trace of a good run, from the opening of corvanta.dat
on, so the sweep follows the program as it changes. Three contests are
swept: a good one; one whose last contestant has a mistake (the report and
the removal of the temporary file); and a good one whose
results.dat has an extended attribute, beside a temporary file that a killed
run left (the attribute copy, what cannot be set said, the removal of the
leftover); and, as root, a
good one whose results.dat is a link to a character device (the write in
place).

The runs go in parallel, one for each processor, each in a scratch folder of
its own, and the sweep says how far it has come as it goes.

Usage: fault_sweep.py path/to/contest-scorer
Exits 77 (a skip for CTest) where strace is missing or may not trace.
"""
import collections
import concurrent.futures
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import threading

SKIP = 77
MESSAGE = (b"Calculates scores saved to results.dat, please check by opening it through a "
           b"text editor (eg. Notepad)\n")
OLD = b"Old 1.00\nresults of an earlier run\n"
# Enough for every call to come at least twice: 16 reads of the contest file,
# 3 writes of results.dat.
CONTESTANTS = 35_000
# Errors that a call may really meet, beside EIO for every call.
# A lock another run holds (a lost race), a file gone at the wrong moment,
# and an attribute that a collaborator may not set (trusted.*, security.*).
ERRORS = {"write": ["ENOSPC", "EINTR"], "fsync": ["ENOSPC"], "close": ["ENOSPC"],
          "read": ["EINTR"], "flock": ["EAGAIN"], "newfstatat": ["ENOENT"],
          "fsetxattr": ["EPERM"]}
TEXT = {"EIO": "Input/output error", "ENOSPC": "No space left on device",
        "EAGAIN": "Resource temporarily unavailable", "ENOENT": "No such file or directory",
        "EPERM": "Operation not permitted"}
# Calls that cannot fail in a way the run could notice, or that end it. brk
# never fails: the kernel answers with the old break, which is how malloc
# learns, and an injected error is a break no kernel gives.
NOT_SWEPT = {"exit_group", "umask", "getpid", "gettid", "rt_sigreturn", "brk"}


# user::rw-, user:nobody:rw-, group::---, mask::rw-, other::---, as Linux
# keeps it in system.posix_acl_access.
ACL = bytes([2, 0, 0, 0, 1, 0, 6, 0, 255, 255, 255, 255, 2, 0, 6, 0, 0xFE, 0xFF, 0, 0,
             4, 0, 0, 0, 255, 255, 255, 255, 0x10, 0, 6, 0, 255, 255, 255, 255,
             0x20, 0, 0, 0, 255, 255, 255, 255])
LEFTOVER = "results.dat.KillEZ.tmp"  # of the temporary name, check letters and all


def contest(mistake=False):
    lines = ["%d" % CONTESTANTS]
    lines += ["Contestant%d 9.5 8 7.25 6.5 %d" % (i, i % 11) for i in range(CONTESTANTS)]
    if mistake:
        lines[-1] = "Last 9.5 8 x 6.5 10"
    return ("\n".join(lines) + "\n").encode()


def expected_results():
    out = []
    for i in range(CONTESTANTS):
        scores = sorted([9.5, 8, 7.25, 6.5, (i % 11) if i % 11 <= 10 else 0])
        total = 9.5 + 8 + 7.25 + 6.5 + (i % 11)
        total -= scores[0]
        total -= scores[-1]
        out.append("Contestant%d %.2f\n" % (i, total / 3.0))
    return "".join(out).encode()


def run(scorer, directory, strace_args, scenario):
    for name in os.listdir(directory):
        if name not in ("corvanta.dat",):
            path = os.path.join(directory, name)
            shutil.rmtree(path) if os.path.isdir(path) else os.unlink(path)
    results = os.path.join(directory, "results.dat")
    with open(results, "wb") as old:
        old.write(OLD)
    if scenario == "attributes":
        os.setxattr(results, "user.note", b"judged")
        os.setxattr(results, "system.posix_acl_access", ACL)
        with open(os.path.join(directory, LEFTOVER), "wb") as left:
            left.write(b"partial")
    if scenario == "device":
        # results.dat leads to a null device of the scratch directory's own.
        os.unlink(results)
        os.mknod(os.path.join(directory, "null"), 0o666 | stat.S_IFCHR, os.makedev(1, 3))
        os.symlink("null", results)
    done = subprocess.run(["strace", "-f", "-qq"] + strace_args + [scorer], cwd=directory,
                          stdin=subprocess.DEVNULL, capture_output=True)
    return done


def read_results(directory, scenario):
    """results.dat as the checks see it: for the device, what it still is."""
    if scenario == "device":
        kind = os.lstat(os.path.join(directory, "null")).st_mode
        return b"device" if stat.S_ISCHR(kind) else b"replaced by a file"
    with open(os.path.join(directory, "results.dat"), "rb") as f:
        return f.read()


def traced_calls(scorer, directory, scenario, new):
    """The calls of an undisturbed run, from the opening of corvanta.dat on."""
    trace = os.path.join(tempfile.gettempdir(), "fault-sweep-trace-%d" % os.getpid())
    done = run(scorer, directory, ["-o", trace], scenario)
    if done.returncode != 0 and b"ptrace" in done.stderr:
        print("SKIPPED: ptrace is not allowed here: " + done.stderr.decode(errors="replace"))
        sys.exit(SKIP)
    results = read_results(directory, scenario)
    if scenario == "device":
        if done.returncode != 0 or results != b"device" or done.stdout != MESSAGE:
            sys.exit("the traced run failed: %r" % done.stderr)
    elif scenario == "mistake":
        if done.returncode != 1 or results != OLD or \
                (":%d: contestant" % (CONTESTANTS + 1)).encode() not in done.stderr:
            sys.exit("the traced run did not report the mistake: %r" % done.stderr)
    elif done.returncode != 0 or results != new or done.stdout != MESSAGE:
        sys.exit("the traced run failed: %r" % done.stderr)
    with open(trace) as f:
        lines = f.read().splitlines()
    os.unlink(trace)
    seen = collections.Counter()
    calls = []
    opened = False
    for line in lines:
        match = re.match(r"(?:\d+ +)?(\w+)\(", line)
        if not match:
            continue
        name = match.group(1)
        seen[name] += 1
        opened = opened or "corvanta.dat" in line
        if opened and name not in NOT_SWEPT:
            calls.append((name, seen[name]))
    if len(calls) < 20:
        sys.exit("too few calls traced: %r" % calls)
    return calls


def problems_of(done, names, results, error, scenario, new, retried=False):
    err = done.stderr.decode(errors="replace")
    problems = []
    expected_names = ["corvanta.dat", "results.dat"] + (["null"] if scenario == "device" else [])
    if scenario == "device":
        # Written in place, as a shell's > writes: a device stays one, and a
        # write that fails says why.
        if results != b"device":
            problems.append("the device was %s" % results.decode())
        if done.returncode != 0 and TEXT.get(error, "-") not in err:
            problems.append("the cause is not named: %r" % err)
        if done.returncode == 0 and done.stdout != MESSAGE and error != "EINTR":
            problems.append("exit 0 without the whole message")
        return problems
    # A leftover that could not be removed stays, and says nothing; so does
    # a temporary file whose removal failed, if the error names it.
    extra = [n for n in names if n not in expected_names]
    allowed = [n for n in extra if (n == LEFTOVER and scenario == "attributes") or
               ("cannot remove the temporary file %s" % n) in err]
    if sorted(set(extra) - set(allowed)) or not set(expected_names) <= set(names):
        problems.append("files left: %s" % names)
    if results not in (OLD, new):
        problems.append("results.dat is neither the old nor the new file")
    if scenario == "mistake":
        if done.returncode != 1 or results != OLD:
            problems.append("a mistake not reported as one: status %d" % done.returncode)
        # The report's own write to stderr failing leaves nothing to say it with.
        if err and ("contestant %d (\"Last\"): score 3 of 5 is \"x\"" % CONTESTANTS) not in err \
                and TEXT.get(error, "-") not in err:
            problems.append("neither the mistake nor the cause is named: %r" % err)
        if re.search(r"corvanta\.dat:(?!%d:)\d+:" % (CONTESTANTS + 1), err):
            problems.append("a wrong line number: %r" % err)
    elif error == "EINTR" or retried:
        if done.returncode != 0 or results != new or done.stdout != MESSAGE:
            problems.append("not retried: status %d, %s" % (done.returncode, err))
    elif done.returncode == 0:
        if results != new or done.stdout != MESSAGE:
            problems.append("exit 0 without the new results and the whole message")
    else:
        if TEXT[error] not in err:
            problems.append("the cause is not named: %r" % err)
        if "the file ends" in err:
            problems.append("a wrong story: %r" % err)
    return problems


def attribute_problems(done, results):
    """The ACL and the attribute kept, whatever failed: or, where the ACL
    could not be set, nobody given more and the loss said."""
    def attribute(name):
        try:
            return os.getxattr(results, name)
        except OSError:
            return None
    problems = []
    if attribute("system.posix_acl_access") != ACL:
        if done.returncode != 0:
            problems.append("the old file lost its ACL")
        elif b"its access control list could not be given" not in done.stderr:
            problems.append("the ACL lost in silence")
        elif os.stat(results).st_mode & 0o077:
            problems.append("more open than the ACL: %o" % os.stat(results).st_mode)
    if done.returncode != 0 and attribute("user.note") != b"judged":
        problems.append("the old file lost its attribute")
    if done.returncode == 0 and attribute("user.note") != b"judged" and \
            b"its extended attribute user.note could not be given" not in done.stderr:
        problems.append("the attribute lost in silence")
    return problems


def sweep(scorer, scenario):
    """Returns how many runs were made and what went wrong in them."""
    contents = contest(mistake=scenario == "mistake")
    new = expected_results()
    scratch = tempfile.TemporaryDirectory()
    folders = threading.local()

    def folder():
        """This thread's scratch folder, with the contest in it."""
        if not hasattr(folders, "path"):
            folders.path = tempfile.mkdtemp(dir=scratch.name)
            with open(os.path.join(folders.path, "corvanta.dat"), "wb") as f:
                f.write(contents)
        return folders.path

    def one(name, when, error):
        directory = folder()
        done = run(scorer, directory,
                   ["-o", "/dev/null", "-e", "inject=%s:error=%s:when=%d" % (name, error, when)],
                   scenario)
        names = sorted(os.listdir(directory))
        results = read_results(directory, scenario)
        # A lock another run took first: the run takes another name.
        retried = name == "flock" and error == "EAGAIN"
        problems = problems_of(done, names, results, error, scenario, new, retried)
        if scenario == "attributes":
            problems += attribute_problems(done, os.path.join(directory, "results.dat"))
        what = "%s: %s #%d failing with %s" % (scenario, name, when, error)
        return "%s: %s" % (what, "; ".join(problems)) if problems else None

    with scratch:
        calls = traced_calls(scorer, folder(), scenario, new)
        runs = [(name, when, error) for name, when in calls
                for error in ["EIO"] + ERRORS.get(name, [])]
        failures = []
        with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 1) as pool:
            futures = [pool.submit(one, *run_args) for run_args in runs]
            for done, future in enumerate(concurrent.futures.as_completed(futures), 1):
                if future.result():
                    failures.append(future.result())
                if done % 100 == 0 or done == len(runs):
                    print("%s: %d of %d runs" % (scenario, done, len(runs)), flush=True)
        print("%s: %d calls traced from the opening of corvanta.dat, %d runs with a failing call"
              % (scenario, len(calls), len(runs)), flush=True)
        return sorted(failures)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    scorer = os.path.abspath(sys.argv[1])
    if shutil.which("strace") is None:
        print("SKIPPED: strace is not installed: sudo apt-get install strace")
        sys.exit(SKIP)
    failures = []
    # A device node can be made by root alone.
    scenarios = ["good", "mistake", "attributes"] + (["device"] if os.geteuid() == 0 else [])
    for scenario in scenarios:
        failures += sweep(scorer, scenario)
    for failure in failures:
        print("FAILED " + failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
