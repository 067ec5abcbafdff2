#!/usr/bin/python3
"""Finds user-visible text in the views' QML that does not go through qsTr.

Looks at the properties that show text (text, placeholderText, toolTip, ToolTip.text,
Accessible.name, Accessible.description, title) and fails on a string literal with words in
it outside qsTr(...). Symbols, glyphs and the product's name are not words to translate.
"""

import re
import sys
from pathlib import Path

SHOWN = re.compile(r'^\s*(text|placeholderText|toolTip|ToolTip\.text|Accessible\.name|'
                   r'Accessible\.description|title|label)\s*:\s*(.*)$')
QSTR = re.compile(r'qsTr\(\s*"(?:[^"\\]|\\.)*"')
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
UNTRANSLATED = {'Pelorn'}


def words(literal):
    return re.search(r'[^\W\d_]{2,}', literal) and literal not in UNTRANSLATED


def main():
    failures = []
    for qml in sorted(Path(sys.argv[1]).glob('*.qml')):
        for number, line in enumerate(qml.read_text(encoding='utf-8').splitlines(), 1):
            match = SHOWN.match(line)
            if not match:
                continue
            rest = QSTR.sub('', match.group(2))
            for literal in LITERAL.findall(rest):
                if words(literal):
                    failures.append(f'{qml.name}:{number}: "{literal}" is not in qsTr()')
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
