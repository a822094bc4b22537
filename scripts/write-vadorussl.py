#!/usr/bin/python3
"""Prints the five scrambled lines of vadorussl.txt (server, instance,
database, user, password), as the program reads them: each UTF-16 unit
XOR-ed with the program's scrambler key, written as UTF-8.

    /usr/bin/python3 scripts/write-vadorussl.py SERVER INSTANCE DATABASE USER PASSWORD > vadorussl.txt

Give "" for no instance, and "vadoru" as the server for the default one.
"""
import sys

KEY = 0x1F  # data/scrambler.h


def scrambled(text):
    units = text.encode("utf-16-le")
    out = bytearray()
    for i in range(0, len(units), 2):
        unit = (units[i] | units[i + 1] << 8) ^ KEY
        out += bytes([unit & 0xFF, unit >> 8])
    return out.decode("utf-16-le", errors="surrogatepass")


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    for value in sys.argv[1:]:
        sys.stdout.buffer.write(scrambled(value).encode("utf-8", errors="surrogatepass") + b"\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
