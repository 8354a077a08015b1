' Writes the screen's 64,000 pixels row by row, then the palette read back from the
' display, 256 x (red, green, blue): the layout of the replay tool's dumps.
SUB SaveScreen (f$)
s$ = SPACE$(64768)
FOR y% = 0 TO 199
   FOR x% = 0 TO 319
      MID$(s$, y% * 320 + x% + 1, 1) = CHR$(POINT(x%, y%))
   NEXT x%
NEXT y%
FOR c% = 0 TO 255
   OUT &H3C7, c%
   FOR k% = 1 TO 3: MID$(s$, 64000 + c% * 3 + k%, 1) = CHR$(INP(&H3C9)): NEXT k%
NEXT c%
OPEN f$ FOR OUTPUT AS #9: CLOSE #9
OPEN f$ FOR BINARY AS #9: PUT #9, 1, s$: CLOSE #9
END SUB

' One line of results.txt.
SUB Report (t$)
OPEN "results.txt" FOR APPEND AS #8: PRINT #8, t$: CLOSE #8
END SUB
