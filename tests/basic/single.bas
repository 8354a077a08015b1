' Font in a game without DEFINT: x, y and the colour are single-precision reals there.
' Draws the texts of texts.txt as routines.bas does and writes the screen.
DIM SHARED FontData AS STRING * 732
ON ERROR GOTO Failed
SCREEN 13
LoadFont "tilka.qbf"
OPEN "texts.txt" FOR INPUT AS #2
DO UNTIL EOF(2)
   LINE INPUT #2, l$
   IF l$ = "" THEN
      n = n + 1: SaveScreen "single" + LTRIM$(STR$(n)) + ".dmp": CLS
   ELSE
      x = VAL(LEFT$(l$, INSTR(l$, " "))): l$ = MID$(l$, INSTR(l$, " ") + 1)
      y = VAL(LEFT$(l$, INSTR(l$, " "))): l$ = MID$(l$, INSTR(l$, " ") + 1)
      c = VAL(LEFT$(l$, INSTR(l$, " "))): l$ = MID$(l$, INSTR(l$, " ") + 1)
      Font l$, x, y, c
   END IF
LOOP
CLOSE #2
Report "done"
SYSTEM

Failed:
Report "error" + STR$(ERR) + " line" + STR$(_ERRORLINE)
SYSTEM
