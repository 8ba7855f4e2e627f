prog.HEX prog.BIN prog.D: \
 prog.asm \
 Chip.Def \
 a$$b.inc

Chip.Def:

a$$b.inc:
