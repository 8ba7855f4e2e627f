#!/usr/bin/env python3
"""Translates a program written by `tevron_bench --write` into the dialects of
as31 and of sdas8051, so that the three assemblers can be timed on the same
code and their outputs compared byte for byte.

    bench/translate.py FOLDER            writes FOLDER/as31/ and FOLDER/sdas/

It knows the lines the generator writes, not the whole language: anything else
stops it with an error rather than guessing. The translation keeps the
program's shape (one statement a line, the comments, the included file, the
number spellings where the peer has one) so that each peer does about the work
it would do on such a source:

- Names: the source's names as they stand (upper case, as tevron folds them);
  the definition file's register and bit names get a prefix "D_", since both
  peers know their own SFR names and as31 refuses to redefine A, C, AB, Rn.
- Numbers: 0FFH becomes 0x0FF and 1010B becomes 0b1010 (as31 reads a leading 0
  as octal, sdas has no H suffix); negative byte and word values are written
  as their 8- or 16-bit pattern (as31 refuses #-5); a two-character constant
  becomes its number; a one-character constant stays one ('c' in as31, 'c in
  sdas).
- A number as a relative jump target is tevron's displacement itself; the peers
  take an address, so SJMP 5 becomes SJMP *+7 (as31) and SJMP .+7 (sdas).
- DB strings go in double quotes (as31 .db "text", sdas .ascii "text" on a line
  of its own, as its .db takes no strings); DD has no counterpart and becomes
  .dw of the high and the low word.
- The CPU declaration becomes the definition file's EQUs; INCLUDE becomes .inc
  (as31, on a line of its own: it takes a comment for part of the file name)
  or .include (sdas); sdas gets an absolute code area so that sdld
  places the code at the ORG addresses; END and the lines after it are dropped.
"""

import re
import sys
from pathlib import Path

SOURCE = "BIG.ASM"
INCLUDE = "BIGTAB.INC"
DEFINITIONS = "8051.DEF"
LINE_LIMIT = 255  # tevron cuts a longer line

KEYWORDS = {"A", "C", "AB", "DPTR", "@DPTR", "@A+DPTR", "@A+PC", "@R0", "@R1"} | {f"R{n}" for n in range(8)}
# Relative jumps: the instruction's size, for turning a displacement into a target.
RELATIVE_SIZE = {"SJMP": 2, "JC": 2, "JNC": 2, "JZ": 2, "JNZ": 2, "JB": 3, "JNB": 3, "JBC": 3, "CJNE": 3}
WORD_TARGETS = {"AJMP", "ACALL", "LJMP", "LCALL"}
NAME = re.compile(r"[A-Z_][A-Z0-9_]*$")


class TranslationError(Exception):
    pass


def read_lines(path):
    text = path.read_bytes().decode("latin-1")
    end = text.find("\x1a")
    if end >= 0:
        text = text[:end]
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return [line.rstrip("\r")[:LINE_LIMIT] for line in lines]


def split_comment(line):
    """The code before the first ';' outside quotes, folded to upper case
    outside quotes with tabs as blanks, and the comment as written."""
    code = []
    quoted = False
    for at, c in enumerate(line):
        if c == "'":
            quoted = not quoted
        elif c == ";" and not quoted:
            return "".join(code), line[at:]
        code.append(c if quoted else (" " if c == "\t" else c.upper()))
    return "".join(code), ""


def split_items(text, quotes):
    items, item, quoted = [], [], False
    for c in text:
        if c == "'" and quotes:
            quoted = not quoted
        if c == "," and not quoted:
            items.append("".join(item))
            item = []
        else:
            item.append(c)
    items.append("".join(item))
    return items


class Dialect:
    here = None

    def __init__(self, definition_names):
        self.definition_names = definition_names

    def name(self, text):
        if not NAME.match(text):
            raise TranslationError(f"not a name: {text!r}")
        return "D_" + text if text in self.definition_names else text

    def value(self, text, width=8):
        """A number or a name of tevron's operand syntax in the peer's syntax;
        width 8 or 16 says how a negative number wraps."""
        if re.fullmatch(r"'.'", text):
            return self.char(text[1])
        if re.fullmatch(r"'..'", text):
            return f"0x{ord(text[1]) * 256 + ord(text[2]):04X}"
        if re.fullmatch(r"[0-9][0-9A-F]*H", text):
            return "0x" + text[:-1]
        if re.fullmatch(r"[01]+B", text):
            return "0b" + text[:-1]
        if re.fullmatch(r"-?[0-9]+", text):
            number = int(text)
            return str(number & ((1 << width) - 1) if number < 0 else number)
        return self.name(text)

    def displacement(self, text, size):
        """tevron's number as a relative target is the displacement itself."""
        number = int(self.value(text), 0)
        offset = size + (number & 0xFF) - (256 if number & 0x80 else 0)
        return f"{self.here}{offset:+d}" if offset else self.here

    def operand(self, mnemonic, operands, index):
        text = operands[index]
        if text in KEYWORDS:
            return text
        if text.startswith("#"):
            return "#" + self.value(text[1:], 16 if operands[0] == "DPTR" else 8)
        if text.startswith("/"):
            return "/" + self.value(text[1:])
        if index == len(operands) - 1 and (mnemonic in RELATIVE_SIZE or mnemonic == "DJNZ"):
            size = RELATIVE_SIZE.get(mnemonic) or (2 if re.fullmatch(r"R[0-7]", operands[0]) else 3)
            return self.name(text) if NAME.match(text) else self.displacement(text, size)
        return self.value(text, 16 if mnemonic in WORD_TARGETS else 8)

    def instruction(self, mnemonic, rest):
        operands = [item.replace(" ", "") for item in split_items(rest, True)] if rest.strip() else []
        texts = [self.operand(mnemonic, operands, n) for n in range(len(operands))]
        return [f"{mnemonic}\t{','.join(texts)}" if texts else mnemonic]

    def db(self, rest):
        items = []
        for item in split_items(rest, True):
            item = item.lstrip(" ")
            if len(item) >= 2 and item[0] == "'" and item[-1] == "'":
                string = item[1:-1]
                if len(string) == 1:  # the same byte as a character constant
                    items.append(("number", self.char(string)))
                    continue
                if '"' in string or "\\" in string:
                    raise TranslationError(f"string the peers cannot take: {item!r}")
                items.append(("string", string))
            else:
                items.append(("number", self.value(item)))
        return self.data_lines(items)

    def dw(self, rest):
        return [".dw\t" + ",".join(self.value(item.strip(" "), 16) for item in split_items(rest, False))]

    def dd(self, rest):
        words = []
        for item in split_items(rest, False):
            number = int(item[:-1] or "0", 16) if item.endswith("H") else int(item)
            words += [f"0x{number >> 16:04X}", f"0x{number & 0xFFFF:04X}"]
        return [".dw\t" + ",".join(words)]

    def statement(self, text):
        mnemonic, _, rest = text.partition(" ")
        if mnemonic == "DB":
            return self.db(rest)
        if mnemonic == "DW":
            return self.dw(rest)
        if mnemonic == "DD":
            return self.dd(rest)
        if mnemonic == "ORG":
            return [".org\t" + self.value(rest.replace(" ", ""), 16)]
        return self.instruction(mnemonic, rest)


class As31(Dialect):
    here = "*"
    folder = "as31"
    source = "big.asm"
    include = "bigtab.asm"
    prologue = []

    def char(self, c):
        return f"'{c}'"

    def equ(self, name, value):
        return f".equ\t{name}, {value}"

    def include_lines(self, comment):
        # .inc takes the rest of its line as the file name, a comment too.
        return [comment, f"\t.inc\t{self.include}"]

    def data_lines(self, items):
        texts = [f'"{value}"' if kind == "string" else value for kind, value in items]
        return [".db\t" + ",".join(texts)]


class Sdas(Dialect):
    here = "."
    folder = "sdas"
    source = "big.asm"
    include = "bigtab.asm"
    prologue = ["\t.area\tCSEG (ABS,CODE)"]

    def char(self, c):
        return f"'{c}"

    def equ(self, name, value):
        return f"{name} = {value}"

    def include_lines(self, comment):
        return [f'\t.include\t"{self.include}"\t{comment}']

    def data_lines(self, items):
        lines, numbers = [], []
        for kind, value in items:
            if kind == "number":
                numbers.append(value)
                continue
            if numbers:
                lines.append(".db\t" + ",".join(numbers))
                numbers = []
            lines.append(f'.ascii\t"{value}"')
        if numbers:
            lines.append(".db\t" + ",".join(numbers))
        return lines


def equ_parts(code):
    name = code.split(" ", 1)[0].rstrip(":")
    value = code[code.index(" EQU ") + 5:].split()
    if not value:
        raise TranslationError(f"EQU without a value: {code!r}")
    return name, value[0]


def definition_equs(folder):
    lines = read_lines(folder / DEFINITIONS)
    star = next(n for n, line in enumerate(lines) if line.strip() == "*")
    equs = []
    for line in lines[star + 1:]:
        code, _ = split_comment(line)
        if " EQU " in code:
            equs.append(equ_parts(code))
    return equs


class FileTranslator:
    def __init__(self, dialect, equs):
        self.dialect = dialect
        self.equs = equs

    def line(self, line):
        """The peer's lines for one source line, and whether it was END."""
        code, comment = split_comment(line)
        tail = f"\t{comment}" if comment else ""
        if not code.strip():
            return [comment], False
        d = self.dialect
        if code[0] != " ":
            word = code.split(" ", 1)[0]
            if " EQU " in code:
                name, value = equ_parts(code)
                return [d.equ(d.name(name), d.value(value, 16)) + tail], False
            if word == "CPU":
                return [d.equ("D_" + name, d.value(value, 16)) for name, value in self.equs] + [comment], False
            if word == "INCLUDE":
                return d.include_lines(comment), False
            label, _, rest = re.match(r"([^ :]*)(:?)(.*)", code).groups()
            lines = [f"{d.name(label)}:"]
            body = rest.strip()
        else:
            lines = [""]
            body = code.strip()
        if body.split(" ", 1)[0] == "END":
            return [comment], True
        if body:
            statements = d.statement(body)
            lines[0] += "\t" + statements[0]
            lines += ["\t" + text for text in statements[1:]]
        lines[0] += tail
        return lines, False

    def file(self, source):
        out = []
        for number, line in enumerate(read_lines(source), 1):
            try:
                lines, end = self.line(line)
            except (TranslationError, ValueError, StopIteration) as error:
                raise TranslationError(f"{source.name}:{number}: {error}: {line!r}") from None
            out += lines
            if end:
                break
        return out


def translate(folder):
    folder = Path(folder)
    equs = definition_equs(folder)
    names = {name for name, _ in equs}
    for dialect in (As31(names), Sdas(names)):
        target = folder / dialect.folder
        target.mkdir(exist_ok=True)
        translator = FileTranslator(dialect, equs)
        main = dialect.prologue + translator.file(folder / SOURCE)
        (target / dialect.source).write_text("\n".join(main) + "\n", encoding="latin-1")
        (target / dialect.include).write_text("\n".join(translator.file(folder / INCLUDE)) + "\n",
                                              encoding="latin-1")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(f"usage: {sys.argv[0]} FOLDER")
    try:
        translate(sys.argv[1])
    except TranslationError as error:
        sys.exit(f"translate.py: {error}")
