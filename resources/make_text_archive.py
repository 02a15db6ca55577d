#!/usr/bin/python3
"""Turns an authored text (UTF-8, any line ends) into its embedded form: a zip
archive holding one deflated member with CR LF line ends, in UTF-16 LE with a
byte-order mark (ENCODING utf-16), in UTF-8 with one (utf-8-sig) or in an 8-bit
code page without one (for example cp1250)."""
import sys
import zipfile


def main():
    if len(sys.argv) != 5:
        sys.exit("usage: make_text_archive.py SOURCE ARCHIVE MEMBER ENCODING")
    source, archive, member, encoding = sys.argv[1:]
    with open(source, encoding="utf-8-sig") as f:
        lines = f.read().splitlines()
    text = "\r\n".join(lines) + "\r\n"
    if encoding == "utf-16":
        data = b"\xff\xfe" + text.encode("utf-16-le")
    else:
        data = text.encode(encoding)
    # A fixed time stamp keeps the archive the same from build to build.
    info = zipfile.ZipInfo(member, date_time=(2024, 1, 1, 0, 0, 0))
    info.compress_type = zipfile.ZIP_DEFLATED
    with zipfile.ZipFile(archive, "w") as z:
        z.writestr(info, data)


main()
