x.SYM x.ihx x.cdb x.D: \
 x.asm \
 CHIP.DEF \
 part.inc

CHIP.DEF:

part.inc:
