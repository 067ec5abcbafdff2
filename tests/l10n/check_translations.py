#!/usr/bin/python3
"""Checks the shipped translations against the sources.

lupdate reads the sources into a copy of every .ts file; then each language must have every
text translated (English only its plural forms), no text the sources no longer use, and the
same %1, %2 ... as the English text. A text added to the code without a translation fails
here until `cmake --build <build dir> --target update_translations` has brought it into the
.ts files and a translator has filled it in.
"""

import argparse
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

PLACE_MARKER = re.compile(r'%L?([1-9])')


def markers(text):
    return set(PLACE_MARKER.findall(text or ''))


def problems_in(ts_path, english):
    found = []
    root = ET.parse(ts_path).getroot()
    for context in root.iter('context'):
        name = context.findtext('name')
        for message in context.iter('message'):
            source = message.findtext('source') or ''
            where = f'{name}: "{source}"'
            translation = message.find('translation')
            kind = translation.get('type') if translation is not None else 'unfinished'
            numerus = message.get('numerus') == 'yes'
            if kind in ('vanished', 'obsolete'):
                found.append(f'{where} is no longer in the sources')
                continue
            if english and not numerus:
                continue
            if kind == 'unfinished':
                found.append(f'{where} is not translated')
                continue
            forms = ([f.text or '' for f in translation.iter('numerusform')] if numerus
                     else [translation.text or ''])
            if any(not form.strip() for form in forms):
                found.append(f'{where} has an empty translation')
                continue
            wanted = markers(source)
            for form in forms:
                if markers(form) != wanted:
                    found.append(f'{where} has place markers {sorted(markers(form))} in '
                                 f'"{form}", the source {sorted(wanted)}')
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--lupdate', required=True)
    parser.add_argument('--sources', required=True, help='the folder lupdate reads')
    parser.add_argument('--ts-dir', required=True)
    parser.add_argument('languages', nargs='+')
    args = parser.parse_args()

    ts_dir = Path(args.ts_dir)
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        copies = []
        for language in args.languages:
            shipped = ts_dir / f'pelorn_{language}.ts'
            if not shipped.is_file():
                failures.append(f'{shipped} is missing')
                continue
            copy = Path(scratch) / shipped.name
            shutil.copyfile(shipped, copy)
            copies.append((language, copy))
        if copies:
            # Without -no-obsolete: texts the sources dropped stay, marked vanished.
            subprocess.run([args.lupdate, '-silent', '-locations', 'none', args.sources,
                            '-ts', *[str(copy) for _, copy in copies]],
                           check=True, timeout=240)
        for language, copy in copies:
            for problem in problems_in(copy, english=language == 'en'):
                failures.append(f'pelorn_{language}.ts: {problem}')

    for failure in failures:
        print(failure)
    if failures:
        print(f'{len(failures)} problem(s); refresh the files with the update_translations '
              'target and translate what is new')
        return 1
    print(f'{len(args.languages)} languages complete')
    return 0


if __name__ == '__main__':
    sys.exit(main())
