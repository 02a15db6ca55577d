#!/usr/bin/python3
"""Turns an authored language file (UTF-8, any line ends) into the embedded
form: a zip archive holding one deflated member, the text in UTF-16 LE with
a byte-order mark and CR LF line ends."""
import sys
import zipfile


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: make_language_archive.py SOURCE ARCHIVE MEMBER")
    source, archive, member = sys.argv[1:]
    with open(source, encoding="utf-8-sig") as f:
        lines = f.read().splitlines()
    text = "\r\n".join(lines) + "\r\n"
    data = b"\xff\xfe" + text.encode("utf-16-le")
    # A fixed time stamp keeps the archive the same from build to build.
    info = zipfile.ZipInfo(member, date_time=(2024, 1, 1, 0, 0, 0))
    info.compress_type = zipfile.ZIP_DEFLATED
    with zipfile.ZipFile(archive, "w") as z:
        z.writestr(info, data)


main()
