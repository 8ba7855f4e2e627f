#!/usr/bin/env python3
"""Compares the shipped definition files with the mcs51 headers of Debian's
sdcc-libraries: every name declared in both must have the same address there.

The headers were written by other people from the same datasheets, so they
make an independent check; where they are wrong the file's header says so and
the disagreement is listed in known_sdcc_differences.txt. A disagreement not
in that list fails, and so does a listed one that no longer occurs.

    compare_with_sdcc.py [--all] [--missing FILE.DEF] [DEFS_FOLDER]

--all prints every disagreement, listed or not; --missing lists the names
the header declares and the file does not (names differ by design, so this
is for reading, not a failure). Exit code 77 (skipped) when the headers are
not installed.
"""
import os
import re
import subprocess
import sys

HEADERS = '/usr/share/sdcc/include/mcs51'
HERE = os.path.dirname(os.path.abspath(__file__))

# Definition file -> the header that describes the same chip, with the
# macro that selects it where one header serves several chips. 80C51FA has
# no header of its own: 8052.h checks its core and timer 2; DS89C430 and
# DS89C450 are checked against their predecessor DS89C420.
COUNTERPARTS = {
    '8051.DEF': '8051.h', '8052.DEF': '8052.h', '80C51FA.DEF': '8052.h',
    'DS89C430.DEF': 'mcs51reg.h MICROCONTROLLER_DS89C420', 'DS89C450.DEF': 'mcs51reg.h MICROCONTROLLER_DS89C420',
    'AT89C2051.DEF': 'at89x051.h', 'AT89C4051.DEF': 'at89x051.h',
    'AT89S51.DEF': 'at89x51.h', 'AT89S52.DEF': 'at89x52.h', 'AT89S8253.DEF': 'at89s8253.h',
    'AT89S8252.DEF': 'at89S8252.h', 'AT89S53.DEF': 'at89s53.h', 'AT89C55.DEF': 'at89c55.h',
    'AT89C51ED2.DEF': 'at89c51ed2.h', 'AT89C51ID2.DEF': 'at89c51id2.h',
    'C8051F020.DEF': 'C8051F020.h', 'C8051F120.DEF': 'C8051F120.h', 'C8051F310.DEF': 'C8051F310.h',
    'C8051F340.DEF': 'C8051F340.h', 'C8051F410.DEF': 'C8051F410.h', 'EFM8BB1.DEF': 'EFM8BB1.h',
    'P89V51RD2.DEF': 'p89v51rd2.h', 'P89C51RD2.DEF': 'P89c51RD2.h', 'P89V664.DEF': 'p89v66x.h',
    'P89LPC922.DEF': 'P89LPC922.h', 'P89LPC932.DEF': 'P89LPC932.h', 'P89LPC935.DEF': 'p89lpc935_6.h',
    'SST89E516RD.DEF': 'SST89x5xRDx.h', 'STC89C52.DEF': 'stc89.h', 'STC12C5A60S2.DEF': 'stc12.h',
    'CC2530.DEF': 'cc2530.h', 'XC866.DEF': 'XC866.h', 'ADUC841.DEF': 'ADuC84x.h', 'MSC1210.DEF': 'msc1210.h',
    'SAB80515.DEF': 'sab80515.h', 'C515C.DEF': 'regc515c.h', 'UPSD3234.DEF': 'uPSD32xx.h',
}

DECLARATION = re.compile(r'^(\S+)\s+EQU\s+(\S+)H\b', re.IGNORECASE)
# "__sfr __at (0x80) P0" or "__sfr __at 0x80 P0"
SFR = re.compile(r'__sfr\s+__at\s*(?:\(([^)]*)\)|(\w+))\s*(\w+)')
SBIT = re.compile(r'__sbit\s+__at\s*(?:\(([^)]*)\)|(\w+))\s*(\w+)')


def definition_names(path):
    names, body = {}, False
    with open(path, newline='') as file:
        for line in file.read().splitlines():
            if not body:
                body = line == '*'
                continue
            match = DECLARATION.match(line)
            if match:
                names[match.group(1).upper()] = int(match.group(2), 16)
    return names


def address(expression):
    if not re.fullmatch(r'[0-9a-fA-FxX+\s()]+', expression):
        return None
    return eval(expression, {'__builtins__': {}})  # digits, hex prefixes, + and parentheses only


def header_names(counterpart):
    """The names the header declares for the compiler, through its own macros."""
    header, *selection = counterpart.split()
    text = subprocess.run(['cpp', '-P', '-D__SDCC', '-I', HEADERS] + ['-D' + macro for macro in selection] +
                          [os.path.join(HEADERS, header)], capture_output=True, text=True, check=True).stdout
    names = {}
    for pattern in (SFR, SBIT):
        for bracketed, bare, name in pattern.findall(text):
            value = address(bracketed or bare)
            if value is not None:
                names.setdefault(name.upper(), set()).add(value)
    return names


def disagreements(defs_folder, definition, counterpart):
    ours = definition_names(os.path.join(defs_folder, definition))
    theirs = header_names(counterpart)
    header = counterpart.split()[0]
    for name in sorted(ours.keys() & theirs.keys()):
        if ours[name] not in theirs[name]:
            given = '/'.join('%02X' % value for value in sorted(theirs[name]))
            yield '%s %s %02X %s %s' % (definition, name, ours[name], header, given)


def print_missing(defs_folder, definition):
    ours = definition_names(os.path.join(defs_folder, definition))
    theirs = header_names(COUNTERPARTS[definition])
    for name in sorted(theirs.keys() - ours.keys(), key=lambda name: (min(theirs[name]), name)):
        print('%-12s %s' % (name, '/'.join('%02X' % value for value in sorted(theirs[name]))))


def known_differences():
    known = set()
    with open(os.path.join(HERE, 'known_sdcc_differences.txt')) as file:
        for line in file:
            line = line.split('#', 1)[0].strip()
            if line:
                known.add(' '.join(line.split()))
    return known


def main(arguments):
    show_all = '--all' in arguments
    arguments = [argument for argument in arguments if argument != '--all']
    missing = None
    if '--missing' in arguments:
        at = arguments.index('--missing')
        missing = arguments[at + 1]
        del arguments[at:at + 2]
    defs_folder = arguments[0] if arguments else os.path.join(HERE, '..', '..', 'defs')
    if not os.path.isdir(HEADERS):
        print('skipped: the mcs51 headers of the package sdcc-libraries are not installed (%s)' % HEADERS)
        return 77
    if missing:
        print_missing(defs_folder, missing)
        return 0
    shipped = sorted(name for name in os.listdir(defs_folder) if name.upper().endswith('.DEF'))
    found = set()
    for definition in shipped:
        if definition in COUNTERPARTS:
            found.update(disagreements(defs_folder, definition, COUNTERPARTS[definition]))
    known = known_differences()
    failed = False
    for line in sorted(found):
        if line not in known:
            print('disagrees: ' + line)
            failed = True
        elif show_all:
            print('known:     ' + line)
    for line in sorted(known - found):
        print('listed but not found any more: ' + line)
        failed = True
    unpaired = [name for name in shipped if name not in COUNTERPARTS]
    print('%d files compared, %d known disagreements; no counterpart for %s' % (
        len(shipped) - len(unpaired), len(found & known), ', '.join(unpaired) or 'none'))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
