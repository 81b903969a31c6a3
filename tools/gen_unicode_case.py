#!/usr/bin/env python3
"""Writes engine/Function/Function_UnicodeCase.cpp: the simple case mappings of
every code point below U+110000, taken from the Unicode Character Database.

Usage: tools/gen_unicode_case.py [/usr/share/unicode/UnicodeData.txt] > engine/Function/Function_UnicodeCase.cpp

The tables cover the whole range (Deseret, Adlam and the other scripts above
U+FFFF included); callers that map 16-bit characters only skip the rest
themselves. Ranges in UnicodeData.txt ("<..., First>") carry no case
mappings and are skipped. The output is committed; the build does not run this.
"""
import sys


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode/UnicodeData.txt"
    to_lower = []
    to_upper = []
    version = "unknown"
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split(";")
            if len(fields) < 15:
                continue
            cp = int(fields[0], 16)
            upper, lower = fields[12], fields[13]
            if lower:
                lo = int(lower, 16)
                if lo != cp:
                    to_lower.append((cp, lo))
            if upper:
                up = int(upper, 16)
                if up != cp:
                    to_upper.append((cp, up))
    out = sys.stdout
    out.write("// Simple case mappings of every code point, generated from the\n")
    out.write("// Unicode Character Database (UnicodeData.txt) by tools/gen_unicode_case.py.\n")
    out.write("// Do not edit by hand: run the generator. Each table is sorted by code point\n")
    out.write("// so that look-ups can search it by halves.\n")
    out.write('#include "engine/Function/Function_Unicode.h"\n\n')
    out.write("// clang-format off\n")
    for name, table in (("g_unicodeToLower", to_lower), ("g_unicodeToUpper", to_upper)):
        out.write("const UnicodeCasePair %s[] = {\n" % name)
        for i in range(0, len(table), 6):
            row = ", ".join("{0x%04X, 0x%04X}" % p for p in table[i:i + 6])
            out.write("    %s,\n" % row)
        out.write("};\n")
        out.write("const int32_t %sCount = %d;\n\n" % (name, len(table)))
    out.write("// clang-format on\n")


if __name__ == "__main__":
    main()
