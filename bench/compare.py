#!/usr/bin/env python3
"""Times tevron side by side with as31 and with sdas8051 + sdld on the programs
that `tevron_bench --write` generates, after checking that all three give the
same code bytes; then counts tevron's machine instructions with callgrind.
bench/compare.sh builds the programs and runs this; see there.

    bench/compare.py --tevron PROGRAM --work FOLDER [--runs N] [--warmup N]

FOLDER holds one folder per program (limits, typical, commented), each with
BIG.ASM, BIGTAB.INC and 8051.DEF. A peer that is not installed is left out.

Timing: every round runs each command once, in an order that turns from round
to round, so that a drift of the machine's speed falls on all of them alike;
a run's wall time is taken from its start to its exit (start-up included),
and the figure is the median of the rounds. sdas8051 + sdld is one command of
two processes, run one after the other, their times added. The peak resident
memory comes from separate runs under /usr/bin/time (its %M, as in -v),
whose own peak is the floor below which no figure can read; for sdas + sdld
it is the larger of the two processes.
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import time
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
import translate  # noqa: E402

KINDS = [
    ("limits", "at the limits"),
    ("typical", "typical"),
    ("commented", "at the limits, 64-character comment on every statement"),
]
IMAGE_END = 0x10000
RSS_RUNS = 5
# No input, and the console output thrown away.
QUIET = [(os.POSIX_SPAWN_OPEN, 0, os.devnull, os.O_RDONLY, 0),
         (os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
         (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)]



class Command:
    def __init__(self, name, folder, argvs, output):
        self.name = name
        self.folder = folder
        self.argvs = argvs
        self.output = output  # the Intel-HEX file it writes, or None
        self.walls = []
        self.cpus = []
        self.peaks = []

    def run_once(self):
        """Wall and CPU seconds of one run; fails loudly on a non-zero exit."""
        wall = cpu = 0.0
        os.chdir(self.folder)  # the child starts here: posix_spawn has no action for it before Python 3.13
        for argv in self.argvs:
            start = time.perf_counter()
            pid = os.posix_spawnp(argv[0], argv, os.environ, file_actions=QUIET)
            _, status, usage = os.wait4(pid, 0)
            wall += time.perf_counter() - start
            cpu += usage.ru_utime + usage.ru_stime
            code = os.waitstatus_to_exitcode(status)
            if code != 0:
                fail(f"{self.name}: {' '.join(argv)} ended with {code} in {self.folder}")
        return wall, cpu

    def peak_kib(self, scratch):
        peak = 0
        for argv in self.argvs:
            report = scratch / "time.txt"
            subprocess.run(["/usr/bin/time", "-f", "%M", "-o", str(report), *argv], cwd=self.folder,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            peak = max(peak, int(report.read_text().split()[-1]))
        return peak


def fail(message):
    print(f"\n*** compare: {message}", file=sys.stderr)
    sys.exit(1)


def commands_for(folder, tevron):
    commands = [Command("tevron", folder, [[tevron, "/H", "BIG.ASM"]], folder / "BIG.HEX")]
    if shutil.which("as31"):
        commands.append(Command("as31", folder / "as31", [["as31", "big.asm"]], folder / "as31" / "big.hex"))
    if shutil.which("sdas8051") and shutil.which("sdld"):
        commands.append(Command("sdas8051 + sdld", folder / "sdas",
                                [["sdas8051", "-o", "big.asm"], ["sdld", "-n", "-i", "big.ihx", "big.rel"]],
                                folder / "sdas" / "big.ihx"))
    commands.append(Command("cat of the inputs", folder, [["cat", "BIG.ASM", "BIGTAB.INC", "8051.DEF"]], None))
    return commands


def code_image(hex_file):
    """The 64 KB image of an Intel-HEX file, FF where nothing was assembled."""
    image = hex_file.with_suffix(hex_file.suffix + ".bin")
    subprocess.run(["srec_cat", str(hex_file), "-intel", "-fill", "0xFF", "0", str(IMAGE_END),
                    "-o", str(image), "-binary"], check=True)
    return image.read_bytes()


def check_same_code(commands):
    assemblers = [c for c in commands if c.output is not None]
    for command in assemblers:
        if command.output.exists():
            command.output.unlink()
        command.run_once()
        if not command.output.exists():
            fail(f"{command.name} wrote no {command.output}")
    if len(assemblers) < 2:
        return
    if not shutil.which("srec_cat"):
        fail("srec_cat (package srecord) is needed to compare the outputs")
    reference = code_image(assemblers[0].output)
    if reference == b"\xff" * IMAGE_END:
        fail(f"tevron assembled no code byte in {assemblers[0].folder}")
    for command in assemblers[1:]:
        image = code_image(command.output)
        if image != reference:
            differ = [a for a in range(IMAGE_END) if image[a] != reference[a]]
            shown = ", ".join(f"{a:04X}: {reference[a]:02X} vs {image[a]:02X}" for a in differ[:8])
            fail(f"{command.name} gives other code bytes than tevron at {len(differ)} addresses ({shown}); "
                 f"see {command.folder}")


def tevron_labels(folder, tevron):
    """Label name -> address from tevron's symbol table (/S)."""
    result = subprocess.run([tevron, "/S", translate.SOURCE], cwd=folder, capture_output=True, text=True)
    if result.returncode != 0:
        fail(f"tevron /S failed in {folder}:\n{result.stdout}{result.stderr}")
    labels = {}
    for line in (folder / (Path(translate.SOURCE).stem[:8] + ".SYM")).read_text(encoding="latin-1").splitlines():
        fields = line.split()
        if len(fields) >= 4 and fields[1] == "etykieta" and re.fullmatch(r"[0-9A-F]{4}H", fields[2]):
            labels[fields[0]] = int(fields[2][:4], 16)
    return labels


def sdas_labels(folder):
    """Label name -> address from sdas8051's symbol table (-s, wide: -w), each value
    moved by its area's base in sdld's map (-m)."""
    sdas = folder / "sdas"
    for argv in (["sdas8051", "-s", "-w", "-o", "big.asm"], ["sdld", "-m", "-n", "-i", "big.ihx", "big.rel"]):
        result = subprocess.run(argv, cwd=sdas, capture_output=True, text=True)
        if result.returncode != 0:
            fail(f"{' '.join(argv)} failed:\n{result.stdout}{result.stderr}")
    symbols = (sdas / "big.sym").read_text(encoding="latin-1")
    areas = dict(re.findall(r"^ +([0-9A-F]+) (\S+) +size", symbols, re.M))
    bases = {name: int(base, 16) for name, base in
             re.findall(r"^(\S+) +([0-9A-F]{8}) +[0-9A-F]{8} =", (sdas / "big.map").read_text(encoding="latin-1"), re.M)}
    labels = {}
    for area, name, value in re.findall(r"\b([0-9A-F]+) (\S+) +([0-9A-F]{6}) R", symbols):
        labels[name] = bases.get(areas.get(area, ""), 0) + int(value, 16)
    return labels


def check_same_labels(folder, tevron):
    """Every label of tevron's symbol table stands where sdas8051 + sdld put
    the label of the translated program (whose names tevron cuts to 10
    characters)."""
    if not (shutil.which("sdas8051") and shutil.which("sdld")):
        return
    ours = tevron_labels(folder, tevron)
    theirs = sdas_labels(folder)
    wrong = [(name, address, [(n, a) for n, a in theirs.items() if n.upper()[:10] == name])
             for name, address in ours.items()]
    wrong = [w for w in wrong if not w[2] or any(a != w[1] for _, a in w[2])]
    if not ours or wrong:
        fail(f"{folder.name}: labels whose address differs from sdas8051 + sdld's: {wrong[:10]}")
    print(f"{folder.name}: all {len(ours)} labels of tevron's symbol table at sdas8051 + sdld's addresses")


def time_alternating(commands, runs, warmup):
    for round_number in range(warmup + runs):
        turn = round_number % len(commands)
        for command in commands[turn:] + commands[:turn]:
            wall, cpu = command.run_once()
            if round_number >= warmup:
                command.walls.append(wall)
                command.cpus.append(cpu)


def program_facts(folder, tevron):
    sources = [folder / translate.SOURCE, folder / translate.INCLUDE]
    lines = sum(len(translate.read_lines(path)) for path in sources)
    size = sum(path.stat().st_size for path in sources)
    out = subprocess.run([tevron, "/H", "BIG.ASM"], cwd=folder, capture_output=True, check=True).stdout
    code = re.search(rb", (\d+) bajt", out)
    return {"lines": lines, "bytes": size, "code": int(code.group(1)) if code else None}


def instructions(argv, folder):
    """Machine instructions of one run, counted by callgrind."""
    out = folder / "callgrind.out"
    result = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", *argv], cwd=folder,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=True)
    out.unlink()
    found = re.search(r"Collected\s*:\s*(\d+)", result.stderr)
    if not found:
        fail(f"no instruction count from callgrind for {' '.join(argv)}:\n{result.stderr}")
    return int(found.group(1))


def ms(seconds):
    return f"{seconds * 1000:.1f} ms"


def mib(kib):
    return f"{kib / 1024:.1f} MiB"


def grouped(number):
    return f"{number:,.0f}".replace(",", " ")


def describe(facts):
    code = f", {grouped(facts['code'])} code bytes" if facts["code"] else ""
    return f"{grouped(facts['lines'])} lines, {grouped(facts['bytes'] / 1024)} KiB{code}"


def median_of(command, figure):
    return statistics.median(getattr(command, figure))


def report(kind_title, facts, commands):
    print(f"\n{kind_title}: {describe(facts)}")
    print(f"  {'':20} {'median':>10} {'min':>10} {'max':>10} {'cpu':>10} {'peak RSS':>10}")
    for c in commands:
        print(f"  {c.name:20} {ms(median_of(c, 'walls')):>10} {ms(min(c.walls)):>10} {ms(max(c.walls)):>10} "
              f"{ms(median_of(c, 'cpus')):>10} {mib(median_of(c, 'peaks')):>10}")
    tevron = commands[0]
    for peer in (c for c in commands[1:] if c.output is not None):
        pairs = statistics.median(t / p for t, p in zip(tevron.walls, peer.walls))
        print(f"  tevron/{peer.name}: time {median_of(tevron, 'walls') / median_of(peer, 'walls'):.2f}"
              f" (median of the round-by-round ratios {pairs:.2f}),"
              f" peak RSS {median_of(tevron, 'peaks') / median_of(peer, 'peaks'):.2f}")


def markdown(results):
    """The figures as a Markdown table: wall time and CPU time (medians), peak RSS."""
    commands = results[0][2]
    order = [c.name for c in commands if c.output is None] + [c.name for c in commands if c.output is not None]
    peers = [c.name for c in commands[1:] if c.output is not None]
    head = ["program"] + order + [f"tevron/{p}" for p in peers]
    lines = ["| " + " | ".join(head) + " |", "|" + "---|" * len(head)]
    for title, facts, commands in results:
        by_name = {c.name: c for c in commands}
        cells = [f"{title}: {describe(facts)}"]
        for name in order:
            c = by_name[name]
            cell = f"{ms(median_of(c, 'walls'))} (cpu {ms(median_of(c, 'cpus'))})"
            cells.append(cell if c.output is None else f"{cell}, {mib(median_of(c, 'peaks'))}")
        tevron = by_name["tevron"]
        for peer in peers:
            ratio = {figure: median_of(tevron, figure) / median_of(by_name[peer], figure)
                     for figure in ("walls", "cpus", "peaks")}
            cells.append(f"time {ratio['walls']:.2f}, cpu {ratio['cpus']:.2f}, RSS {ratio['peaks']:.2f}")
        lines.append("| " + " | ".join(cells) + " |")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--tevron", required=True)
    parser.add_argument("--work", required=True, type=Path)
    parser.add_argument("--runs", type=int, default=31)
    parser.add_argument("--warmup", type=int, default=2)
    parser.add_argument("--no-callgrind", action="store_true")
    args = parser.parse_args()
    tevron = str(Path(args.tevron).resolve())
    args.work = args.work.resolve()

    floor = Command("floor", args.work, [["true"]], None).peak_kib(args.work)
    print(f"machine: {os.cpu_count()} processors; {args.runs} alternating rounds after {args.warmup} "
          f"warm-up rounds; peak RSS as the median of {RSS_RUNS} runs under /usr/bin/time "
          f"(which cannot read below {mib(floor)})")
    results = []
    for kind, title in KINDS:
        folder = args.work / kind
        translate.translate(folder)
        commands = commands_for(folder, tevron)
        check_same_code(commands)
        check_same_labels(folder, tevron)
        time_alternating(commands, args.runs, args.warmup)
        for command in commands:
            command.peaks = [command.peak_kib(args.work) for _ in range(RSS_RUNS)]
        facts = program_facts(folder, tevron)
        report(title, facts, commands)
        results.append((title, facts, commands))
    assemblers = sum(c.output is not None for c in results[0][2])
    if assemblers > 1:
        print(f"\nall {assemblers} assemblers gave the same code bytes on every program")
    print("\n" + markdown(results))
    if not args.no_callgrind and shutil.which("valgrind"):
        count_instructions(args.work, tevron, {kind: facts for (kind, _), (_, facts, _) in zip(KINDS, results)})


def count_instructions(work, tevron, facts):
    """tevron's instructions per source line at the limits, and per byte of
    the comments that the commented program adds."""
    plain = instructions([tevron, "/H", "BIG.ASM"], work / "limits")
    commented = instructions([tevron, "/H", "BIG.ASM"], work / "commented")
    lines = facts["limits"]["lines"]
    extra = facts["commented"]["bytes"] - facts["limits"]["bytes"]
    print(f"\ncallgrind, tevron /H at the limits: {grouped(plain)} instructions, "
          f"{grouped(plain / lines)} per source line")
    print(f"callgrind, tevron /H on the commented program: {grouped(commented)} instructions; "
          f"{grouped(extra)} bytes more source, {(commented - plain) / extra:.1f} instructions per extra comment byte")
    every = instructions([tevron, "/S", "/G", "/M", "BIG.ASM"], work / "limits")
    print(f"callgrind, tevron /S /G /M at the limits: {grouped(every)} instructions, "
          f"{100 * (every - plain) / plain:.0f} % more than /H")
    files = Command("tevron /S /G /M", work / "limits", [[tevron, "/S", "/G", "/M", "BIG.ASM"]], None)
    peak = sorted(files.peak_kib(work) for _ in range(RSS_RUNS))[RSS_RUNS // 2]
    print(f"peak RSS, tevron /S /G /M at the limits: {mib(peak)}")
    if shutil.which("as31"):
        peer = instructions(["as31", "big.asm"], work / "limits" / "as31")
        print(f"callgrind, as31 at the limits: {grouped(peer / lines)} per source line")

if __name__ == "__main__":
    main()
