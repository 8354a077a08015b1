' Times Fade at each speed and writes the palette after each fade: out to black but for
' colour 255, in to the palette loaded. Run in a copy of the suite's home.
DEFINT A-Z
DIM SHARED PalArray(0 TO 255, 1 TO 3) AS INTEGER
ON ERROR GOTO Failed
SCREEN 13
LoadPal "tilka.pal"
FOR s = 1 TO 6
   sp = s: IF s = 6 THEN sp = 9
   t# = TIMER(.001): Fade "out", sp: Report "out" + STR$(sp) + STR$(TIMER(.001) - t#)
   SaveScreen "out" + LTRIM$(STR$(sp)) + ".dmp"
   IF sp >= 3 AND sp <= 5 THEN i = sp ELSE i = 5
   t# = TIMER(.001): Fade "In", i: Report "in" + STR$(i) + STR$(TIMER(.001) - t#)
   SaveScreen "in" + LTRIM$(STR$(sp)) + ".dmp"
NEXT s
Fade "inout", 5
SaveScreen "inout.dmp"
Report "done"
SYSTEM

Failed:
Report "error" + STR$(ERR) + " line" + STR$(_ERRORLINE)
SYSTEM
