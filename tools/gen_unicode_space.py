#!/usr/bin/env python3
"""Writes engine/Javascript/JS_WhiteSpaceTable.cpp: the code points above U+00A0
that the object runtime's number reader skips as white space, as sorted
ranges, taken from the Unicode Character Database.

Usage: tools/gen_unicode_space.py [/usr/share/unicode/UnicodeData.txt] > engine/Javascript/JS_WhiteSpaceTable.cpp

The runtime counts as white space every code point of general category Mc or
of Zs, Zl, Zp, Cc, Cf, Cs, Co (the categories 7 and 23 to 29 of its character
table). Ranges in UnicodeData.txt ("<..., First>" ... "<..., Last>") stand for
every code point between them. The output is committed; the build does not
run this.
"""
import sys

SPACE_CATEGORIES = {"Mc", "Zs", "Zl", "Zp", "Cc", "Cf", "Cs", "Co"}


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode/UnicodeData.txt"
    points = []
    first = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split(";")
            if len(fields) < 15:
                continue
            cp = int(fields[0], 16)
            name, category = fields[1], fields[2]
            if name.endswith(", First>"):
                first = cp
                continue
            start = cp
            if name.endswith(", Last>") and first is not None:
                start = first
            first = None
            if category in SPACE_CATEGORIES:
                points.append((start, cp))
    ranges = []
    for lo, hi in sorted(points):
        if hi <= 0xA0:
            continue
        lo = max(lo, 0xA1)
        if ranges and lo <= ranges[-1][1] + 1:
            ranges[-1] = (ranges[-1][0], max(ranges[-1][1], hi))
        else:
            ranges.append((lo, hi))
    out = sys.stdout
    out.write("// Code points above U+00A0 whose general category is Mc, Zs, Zl, Zp, Cc, Cf,\n")
    out.write("// Cs or Co, generated from the Unicode Character Database (UnicodeData.txt)\n")
    out.write("// by tools/gen_unicode_space.py. Do not edit by hand: run the generator.\n")
    out.write("// The ranges are sorted and disjoint so that look-ups can search by halves.\n")
    out.write('#include "engine/Javascript/JS_NumberText.h"\n\n')
    out.write("// clang-format off\n")
    out.write("const JS_CodePointRange g_jsWhiteSpaceRanges[] = {\n")
    for i in range(0, len(ranges), 4):
        row = ", ".join("{0x%05X, 0x%05X}" % r for r in ranges[i:i + 4])
        out.write("    %s,\n" % row)
    out.write("};\n")
    out.write("const int32_t g_jsWhiteSpaceRangeCount = %d;\n" % len(ranges))
    out.write("// clang-format on\n")


if __name__ == "__main__":
    main()
