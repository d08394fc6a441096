#!/usr/bin/env python3
"""Makes ZIP again from the files under FOLDER: in sorted order, each dated
SOURCE_DATE_EPOCH (from the environment), with no other time or owner in it,
so that two builds of one commit give the same bytes.

Usage: sorted_zip.py ZIP FOLDER
"""
import os
import sys
import time
import zipfile


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    target, folder = sys.argv[1:]
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "0"))
    # ZIP dates start in 1980.
    date = time.gmtime(max(epoch, 315532800))[:6]
    names = sorted(os.path.relpath(os.path.join(root, name), folder).replace(os.sep, "/")
                   for root, _, files in os.walk(folder) for name in files)
    with zipfile.ZipFile(target, "w") as archive:
        for name in names:
            path = os.path.join(folder, name)
            entry = zipfile.ZipInfo(name, date)
            entry.create_system = 3  # Unix, for the modes
            executable = os.access(path, os.X_OK)
            entry.external_attr = (0o100755 if executable else 0o100644) << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                archive.writestr(entry, f.read(), compresslevel=9)


if __name__ == "__main__":
    main()
