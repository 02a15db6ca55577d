#!/usr/bin/python3
"""Turns an authored vehicle list (UTF-8, any line ends) into the embedded
form: a zip archive holding one deflated CSV member, CR LF line ends, no
byte-order mark, in Windows-1250."""
import sys
import zipfile


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: make_vehicle_archive.py SOURCE ARCHIVE MEMBER")
    source, archive, member = sys.argv[1:]
    with open(source, encoding="utf-8") as f:
        lines = f.read().splitlines()
    data = ("\r\n".join(lines) + "\r\n").encode("cp1250")
    # A fixed time stamp keeps the archive the same from build to build.
    info = zipfile.ZipInfo(member, date_time=(2024, 1, 1, 0, 0, 0))
    info.compress_type = zipfile.ZIP_DEFLATED
    with zipfile.ZipFile(archive, "w") as z:
        z.writestr(info, data)


main()
