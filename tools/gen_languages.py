#!/usr/bin/env python3
"""Writes the language files content/languages/NAME.xml from contentgen/language_table.py.

    tools/gen_languages.py [--content DIR]

One file per language, in the order of LANGUAGES: root "Language" with the
language number as "ID" and its name as "LANG", one <text key="..."> child per
text. Run again after editing the table; commit the output.
"""

import argparse
import os
import sys
from xml.sax.saxutils import escape, quoteattr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from contentgen.language_table import LANGUAGES, all_texts, missing_or_unknown  # noqa: E402


def document(number, code, lang, texts):
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             '<Language ID="%d" LANG=%s>' % (number, quoteattr(lang))]
    for key in sorted(texts):
        lines.append('  <text key=%s>%s</text>' % (quoteattr(key), escape(texts[key][code])))
    lines.append('</Language>')
    return "\n".join(lines) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--content", default=os.path.join(here, "..", "content"))
    args = ap.parse_args()
    texts = all_texts()
    for key, problem in missing_or_unknown(texts):
        sys.exit("gen_languages: '%s' %s" % (key, problem))
    out = os.path.join(args.content, "languages")
    os.makedirs(out, exist_ok=True)
    for number, (code, name, lang) in enumerate(LANGUAGES):
        with open(os.path.join(out, name + ".xml"), "w", encoding="utf-8") as f:
            f.write(document(number, code, lang, texts))
        print("languages/%s.xml  %d texts" % (name, len(texts)))


if __name__ == "__main__":
    main()
