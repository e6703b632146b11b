* The start-up program's first steps, as its compiled code makes them.
? "TARVO start-up"
? "version", 5.01

* The desk: the whole screen in a double frame, filled with a light shade on blue. Its shadow, below and
* to the left, falls off the screen.
desk := CHR(201) + CHR(205) + CHR(187) + CHR(186) + CHR(188) + CHR(205) + CHR(200) + CHR(186) + CHR(176)
BOX(0, 0, 24, 79, desk, 0x17)

* The company panel, in the single-line frame, white on blue; its shadow lower right in dark grey, the
* characters under it kept.
single := CHR(218) + CHR(196) + CHR(191) + CHR(179) + CHR(217) + CHR(196) + CHR(192) + CHR(179) + " "
BOX(3, 6, 13, 44, single, 0x1F, 3, 0x08)

* The station panel, black on cyan, with a shadow two columns wide drawn in shade characters.
SHADOWTYPE(3, 0x08, CHR(177) + CHR(178) + CHR(1))
BOX(6, 50, 12, 72, single, 0x30)

* The message line, yellow on red, its shadow straight below.
SHADOWTYPE(2, 0x08, CHR(255) + CHR(255))
BOX(17, 12, 19, 66, single, 0x4E)

* The main program runs next.
SETPROG("TARVOFS")
