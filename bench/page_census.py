#!/usr/bin/python3
"""The memory a group of processes holds, each physical page counted once.

    page_census.py PID...

Prints one line: "distinct_kb anon_kb rss_kb". Distinct: the physical pages mapped by any of
the processes, counted once however many of them (or how many times each) map a page, read
from /proc/PID/pagemap (page frame numbers need root). Anonymous and resident: the sums of
the processes' smaps_rollup figures. A process that has gone by the time it is read is left out.
"""
import array
import os
import re
import sys

PAGE = os.sysconf('SC_PAGE_SIZE')
PRESENT = 1 << 63
PFN_MASK = (1 << 55) - 1
MAPPING = re.compile(r'^([0-9a-f]+)-([0-9a-f]+) ')


def resident_ranges(pid):
    """Address ranges of the mappings that have resident pages."""
    ranges = []
    start = end = None
    with open(f'/proc/{pid}/smaps') as smaps:
        for line in smaps:
            m = MAPPING.match(line)
            if m:
                start, end = int(m.group(1), 16), int(m.group(2), 16)
            elif line.startswith('Rss:') and int(line.split()[1]) > 0:
                ranges.append((start, end))
    return ranges


def frames(pid, into):
    ranges = resident_ranges(pid)
    with open(f'/proc/{pid}/pagemap', 'rb') as pagemap:
        for start, end in ranges:
            pagemap.seek(start // PAGE * 8)
            entries = array.array('Q')
            entries.frombytes(pagemap.read((end - start) // PAGE * 8))
            for entry in entries:
                if entry & PRESENT:
                    into.add(entry & PFN_MASK)


def rollup(pid):
    figures = {}
    with open(f'/proc/{pid}/smaps_rollup') as f:
        for line in f:
            parts = line.split()
            if len(parts) == 3 and parts[2] == 'kB':
                figures[parts[0].rstrip(':')] = int(parts[1])
    return figures


def main(pids):
    seen = set()
    anon = rss = 0
    for pid in pids:
        try:
            figures = rollup(pid)
            frames(pid, seen)
        except (FileNotFoundError, ProcessLookupError):
            continue
        anon += figures.get('Anonymous', 0)
        rss += figures.get('Rss', 0)
    if 0 in seen:
        sys.exit('page_census.py: no page frame numbers (run as root)')
    print(len(seen) * PAGE // 1024, anon, rss)


if __name__ == '__main__':
    main(sys.argv[1:])
