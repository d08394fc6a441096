#!/usr/bin/env python3
"""Checks the Windows ZIP as an organiser meets it: the four files at its top
(so that Explorer's "Extract All" gives one folder), the sample contest with
CR LF line ends (for Notepad), and the .exe's version information (Explorer's
Properties, Details) and manifest.

Usage: check_windows_package.py PACKAGE.zip CONTEST-SCORER.exe VERSION
"""
import sys
import zipfile


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    package, exe, version = sys.argv[1:]
    problems = []
    with zipfile.ZipFile(package) as archive:
        names = sorted(archive.namelist())
        if names != ["README.txt", "contest-scorer.exe", "contest-scorer.html", "corvanta.dat"]:
            problems.append("the ZIP should hold its four files at the top, not %s" % names)
        else:
            for name in ("corvanta.dat", "README.txt"):
                text = archive.read(name)
                if b"\r\n" not in text or b"\n" in text.replace(b"\r\n", b""):
                    problems.append("%s in the ZIP does not end its lines in CR LF" % name)
    with open(exe, "rb") as f:
        binary = f.read()
    # Version information is UTF-16; the manifest is the XML as it stands.
    for value in ("ProductName", "contest-scorer", "FileVersion", "ProductVersion", version,
                  "FileDescription", "LegalCopyright", "CompanyName"):
        if value.encode("utf-16-le") not in binary:
            problems.append("the .exe's version information lacks %r" % value)
    for value in (b"<assembly", b"supportedOS", b"longPathAware", b'level="asInvoker"'):
        if value not in binary:
            problems.append("the .exe's manifest lacks %r" % value.decode())
    for problem in problems:
        print(problem)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
