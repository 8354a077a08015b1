' Calls each appended routine as a game would and writes what it shows: screens and
' palettes as dumps, numbers as lines of results.txt. Its test compares them with the
' suite. Run in a copy of the suite's home prepared by the test.
DEFINT A-Z
REDIM SHARED Tile(0, 0) AS INTEGER: DIM SHARED Asize AS INTEGER, Sizex AS INTEGER, Sizey AS INTEGER, TileNum AS INTEGER
DIM SHARED FontData AS STRING * 732
REDIM SHARED Map%(1 TO 1, 1 TO 1): DIM SHARED Mapx AS INTEGER, Mapy AS INTEGER
DIM SHARED PalArray(0 TO 255, 1 TO 3) AS INTEGER
DIM SHARED Stage$
ON ERROR GOTO Failed
SCREEN 13

' Palettes of both forms; after each, file #1 must be free and PalArray the palette shown.
FOR f = 1 TO 2
   IF f = 1 THEN Stage$ = "tilka.pal" ELSE Stage$ = "picture.pal"
   LoadPal Stage$
   OPEN "probe.txt" FOR OUTPUT AS #1: CLOSE #1
   same = 1
   FOR c = 0 TO 255
      OUT &H3C7, c
      FOR k = 1 TO 3
         IF INP(&H3C9) <> PalArray(c, k) THEN same = 0
      NEXT k
   NEXT c
   Report "palarray " + Stage$ + STR$(same)
   SaveScreen "pal" + LTRIM$(STR$(f)) + ".dmp"
NEXT f
LoadPal "tilka.pal"

' Texts: the suite's welcome box and code screens, drawn on a cleared screen.
Stage$ = "font": LoadFont "tilka.qbf"
OPEN "texts.txt" FOR INPUT AS #2
n = 0
DO UNTIL EOF(2)
   LINE INPUT #2, l$
   IF l$ = "" THEN
      n = n + 1: SaveScreen "text" + LTRIM$(STR$(n)) + ".dmp": CLS
   ELSE
      ' x y colour text
      x = VAL(LEFT$(l$, INSTR(l$, " "))): l$ = MID$(l$, INSTR(l$, " ") + 1)
      y = VAL(LEFT$(l$, INSTR(l$, " "))): l$ = MID$(l$, INSTR(l$, " ") + 1)
      c = VAL(LEFT$(l$, INSTR(l$, " "))): l$ = MID$(l$, INSTR(l$, " ") + 1)
      Font l$, x, y, c
   END IF
LOOP
CLOSE #2

' The sample map from the sample tiles, where Map Maker's view shows it.
Stage$ = "map": CLS
CHDIR "tiles"
Sizex = 16: Sizey = 16: Asize = (Sizex * Sizey + 10) \ 2
LoadTiles
LoadMap "sample.map"
CHDIR ".."
Report "map" + STR$(TileNum) + STR$(Mapx) + STR$(Mapy)
FOR c = 0 TO 17
   FOR r = 0 TO 9
      v = Map%(c + 1, r + 1)
      IF v > 0 THEN PUT (15 + 16 * c, 15 + 16 * r), Tile(Asize, v - 1), PSET
   NEXT r
NEXT c
SaveScreen "map.dmp"

' A directory without tiles: no tiles and no error.
Stage$ = "empty": CLS
CHDIR "empty": LoadTiles: CHDIR ".."
Report "empty" + STR$(TileNum)

' A ZUZED tile among picture-save tiles, and LoadZUZED's file "z0".
Stage$ = "zuzed": CLS
CHDIR "zuzed": LoadTiles: CHDIR ".."
Report "zuzed" + STR$(TileNum)
CLS
FOR t = 0 TO TileNum - 1: PUT (20 * t, 20), Tile(Asize, t), PSET: NEXT t
CHDIR "zuzed": LoadZUZED "z": CHDIR ".."
LINE (0, 0)-(15, 15), 0, BF
PUT (0, 60), Tile(Asize, 0), PSET
SaveScreen "zuzed.dmp"

' Waits, in seconds.
Stage$ = "delay"
FOR w = 1 TO 4
   h! = 0: IF w = 3 THEN h! = -1
   IF w = 4 THEN h! = .25
   IF w = 2 THEN h! = .05
   t# = TIMER(.001): Delay h!: Report "delay " + STR$(h!) + STR$(TIMER(.001) - t#)
NEXT w
Report "done"
SYSTEM

Failed:
Report "error" + STR$(ERR) + " line" + STR$(_ERRORLINE) + " at " + Stage$
SYSTEM
