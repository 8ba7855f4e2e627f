BIG.SYM BIG.ihx BIG.cdb BIG.D: \
 /tmp/dbg-big/BIG.ASM \
 /tmp/dbg-big/8051.DEF \
 /tmp/dbg-big/BIGTAB.INC

/tmp/dbg-big/8051.DEF:

/tmp/dbg-big/BIGTAB.INC:
