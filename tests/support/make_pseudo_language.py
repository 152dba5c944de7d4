#!/usr/bin/env python3
"""Writes a text table with one more language, a pseudo-language made from
the English texts, for the tests that run every window in it.

    make_pseudo_language.py TABLE ENTRIES_HEADER OUTPUT

Each English text becomes accented, a third longer and bracketed:
"Encrypt message to be sent" becomes "[Éñçŕýþţ méššåĝé ţö bé šéñţ ·········]".
A text a person sees in the pseudo-language that is not bracketed so did not
come from the table, and a caption that fits only in English is cut. What
the program reads as it is stays: the escapes \\n, \\t and \\\\, the
placeholders %1 to %9, digits (entries 12 and 27 carry the count's place as
the digit 2), and the letter after an access key's "&", so that the
captions' access keys stay distinct and can be typed. Texts without a letter
(a digit group separator, "© 2026") are taken as they are.

The new language's code (its settings value) is PSEUDO_CODE, and its name in
the language list is the entry after the last language name.
"""

import math
import re
import sys

PSEUDO_CODE = "QPS"
PSEUDO_NAME = "Pseudo"

# Letters of Latin-1 and Latin Extended-A, which the fonts of both front-ends
# hold (Wine's have no Latin Extended-B but "ƒ"); a letter without a near
# look-alike there stays as it is.
ACCENTS = dict(zip(
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
    "åbçðéƒĝĥîĵķļmñöþqŕšţûvŵxýžÅBÇÐÉƑĜĤÎĴĶĻMÑÖÞQŔŠŢÛVŴXÝŽ"))
PADDING = "\u00b7"


def entry_number(header, name):
    """The number the table of entry names gives name."""
    match = re.search(r"X\(" + name + r",\s*(\d+)\)", header)
    if not match:
        sys.exit(f"make_pseudo_language: {name} is not in the table of entry names")
    return int(match.group(1))


def pseudo(text):
    if not re.search(r"[A-Za-z]", text):
        return text
    out = []
    visible = 0
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text) and text[i + 1] in "nt\\":
            out.append(text[i:i + 2])
            i += 2
            continue
        if c == "%" and i + 1 < len(text) and text[i + 1].isdigit():
            out.append(text[i:i + 2])
            i += 2
            continue
        if c == "&" and i + 1 < len(text):
            # "&&" is one literal ampersand; "&x" marks x as the access key.
            out.append(text[i:i + 2])
            visible += 1
            i += 2
            continue
        out.append(ACCENTS.get(c, c))
        visible += 1
        i += 1
    return "[" + "".join(out) + " " + PADDING * math.ceil(visible / 3) + "]"


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    table_path, header_path, output_path = sys.argv[1:]
    with open(header_path, encoding="utf-8") as f:
        header = f.read()
    code_entry = entry_number(header, "kLanguageCode")
    first_name = entry_number(header, "kLanguageNames")

    with open(table_path, encoding="utf-8-sig") as f:
        lines = f.read().splitlines()
    out = []
    names = {}
    for line in lines:
        if not line.strip() or line.lstrip().startswith("#"):
            out.append(line)
            continue
        fields = line.split("\t")
        number = int(fields[0])
        if number == code_entry:
            fields.append(PSEUDO_CODE)
        else:
            fields.append(pseudo(fields[1]))
        if first_name <= number < first_name + 100:
            names[number] = len(out)
        out.append("\t".join(fields))
        columns = len(fields) - 1

    # The pseudo-language's name, in every language, after the others.
    name_entry = first_name
    while name_entry in names:
        name_entry += 1
    if name_entry - first_name != columns - 1:
        sys.exit("make_pseudo_language: the table does not name each of its languages once")
    row = [str(name_entry)] + [PSEUDO_NAME] * (columns - 1) + [pseudo(PSEUDO_NAME)]
    out.insert(names[name_entry - 1] + 1, "\t".join(row))

    with open(output_path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
