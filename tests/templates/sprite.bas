'Created with TILKA2, Map Maker
SUB LoadTiles
'REDIM SHARED Tile(0, 0) AS INTEGER: DIM SHARED Asize AS INTEGER, Sizex AS INTEGER, Sizey AS INTEGER, TileNum AS INTEGER   Put this with DIM's

''''''''''''''''''''''''''
'''FINDS ALL FILES WITH'''
''''''.TIL EXTENSION''''''
''''''''''''''''''''''''''

SHELL "dir/b/on/l *.til> temp.tmp"

OPEN "temp.tmp" FOR INPUT AS #1
   DO UNTIL EOF(1)
    LINE INPUT #1, st$
    IF st$ <> "" THEN TileNum = TileNum + 1
   LOOP
CLOSE #1

REDIM Tile(Asize, 0 TO TileNum + 1)

TileNum = 0
OPEN "temp.tmp" FOR INPUT AS #1
DO UNTIL EOF(1)
   LINE INPUT #1, Tile$

   OPEN Tile$ FOR INPUT AS #2
   IF INPUT$(1, 2) = CHR$(&HFD) THEN
      IF LOF(2) = ((Sizex * Sizey) + 17) THEN
         DEF SEG = VARSEG(Tile(Asize, TileNum)): BLOAD Tile$, VARPTR(Tile(Asize, TileNum))
      ELSE
         TileNum = TileNum - 1
      END IF
   ELSE
      CLOSE #2: OPEN Tile$ FOR INPUT AS #2
      INPUT #2, a, b
      INPUT #2, Ars
         FOR x = 0 TO a - 1
            FOR y = 0 TO b - 1
               INPUT #2, c
               PSET (x + 15, y + 15), c
            NEXT y
         NEXT x
      GET (15, 15)-(Sizex + 14, Sizey + 14), Tile(Asize, TileNum)
   END IF
   CLOSE #2
   TileNum = TileNum + 1
LOOP

LINE (15, 15)-(Sizex + 14, Sizey + 14), 16, BF
CLOSE 1, 2

KILL "temp.tmp"

END SUB
defint a-z
sub LoadZUZED (ZUZED$)
''''''''''''''''''''''''''
''''''' ZUZED CODE '''''''
''''''''''''''''''''''''''

FOR Num% = 0 TO TNum%
   TileName$ = ZUZED$ + LTRIM$(STR$(Num%)) + ext$     'ext$=.til or .gfx....whatever
   OPEN TileName$ FOR INPUT AS #1
      INPUT #1, A, B
      INPUT #1, Ars
      FOR x = 0 TO A - 1
        FOR y = 0 TO B - 1
          INPUT #1, c%
          PSET (x, y), c%
        NEXT y
      NEXT x
   CLOSE #1
   GET (0, 0)-(A - 1, B - 1), Tile%(Asize, Num%)
NEXT Num%

END SUB
