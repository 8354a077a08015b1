' Walk the Tilka sample map: a small game on the files of Tilka's sample home.
'
' Run it in the sample home, beside tilka.pal and tilka.qbf, with the sample tiles and
' sample.map in its folder "tiles". The arrow keys walk, Esc ends. Everything after this
' main module was appended by Tilka's code generator (the Utility menu's Tile, Font, Map,
' Palette and Fade Code); on Linux and macOS change its one listing line to
' SHELL "ls -1 *.til > temp.tmp" (see docs/basic.md).
'
' Started with keys on its command line (U, D, L, R for the arrows, E for Esc), it plays
' them instead of reading the keyboard and, before it fades out, writes the screen and the
' palette into the file "game.dmp" beside it: that is how its test looks at it.
DEFINT A-Z

' What the appended routines share with the game (their comment lines say so).
REDIM SHARED Tile(0, 0) AS INTEGER: DIM SHARED Asize AS INTEGER, Sizex AS INTEGER, Sizey AS INTEGER, TileNum AS INTEGER
DIM SHARED FontData AS STRING * 732
REDIM SHARED Map%(1 TO 1, 1 TO 1): DIM SHARED Mapx AS INTEGER, Mapy AS INTEGER
DIM SHARED PalArray(0 TO 255, 1 TO 3) AS INTEGER

' The hero: 12 x 12 pixels, "." is see-through.
CONST HeroSide = 12
DIM SHARED Hero$(1 TO HeroSide)
FOR r = 1 TO HeroSide: READ Hero$(r): NEXT r
DATA "....4444....","...444444...","...4FFFF4...","...F0FF0F...","...FFFFFF...","....FFFF...."
DATA "..11111111..",".F11111111F.",".F.111111.F.","....1111....","....1..1....","...44..44..."
' Colours of its letters.
DIM SHARED HeroInk(0 TO 255)
HeroInk(ASC("4")) = 4: HeroInk(ASC("F")) = 15: HeroInk(ASC("0")) = 0: HeroInk(ASC("1")) = 1

SCREEN 13
LoadPal "tilka.pal"
Fade "out", 5
LoadFont "tilka.qbf"

' The sample tiles are 16 x 16. BLOAD puts a whole tile file (its image and six bytes more)
' at Tile(Asize, n), so each tile needs (16 * 16 + 10) \ 2 words.
CHDIR "tiles"
Sizex = 16: Sizey = 16: Asize = (Sizex * Sizey + 10) \ 2
LoadTiles
LoadMap "sample.map"
CHDIR ".."

DrawMap
Font "+~Tilka~ sample home: arrows walk, Esc ends", -1, 192, 251
hx = 40: hy = 88
DrawHero hx, hy
Fade "in", 5

Keys$ = UCASE$(LTRIM$(RTRIM$(COMMAND$)))
DO
   IF Keys$ <> "" THEN
      k$ = LEFT$(Keys$, 1): Keys$ = MID$(Keys$, 2)
   ELSE
      k$ = "": IF COMMAND$ <> "" THEN k$ = "E"
      DO WHILE k$ = ""
         a$ = INKEY$
         IF a$ = CHR$(27) THEN k$ = "E"
         IF a$ = CHR$(0) + "H" THEN k$ = "U"
         IF a$ = CHR$(0) + "P" THEN k$ = "D"
         IF a$ = CHR$(0) + "K" THEN k$ = "L"
         IF a$ = CHR$(0) + "M" THEN k$ = "R"
      LOOP
   END IF
   nx = hx: ny = hy
   IF k$ = "U" THEN ny = hy - 4
   IF k$ = "D" THEN ny = hy + 4
   IF k$ = "L" THEN nx = hx - 4
   IF k$ = "R" THEN nx = hx + 4
   IF nx >= 0 AND ny >= 0 AND nx + HeroSide <= Mapx * Sizex AND ny + HeroSide <= Mapy * Sizey AND (nx <> hx OR ny <> hy) THEN
      RestoreUnder hx, hy
      hx = nx: hy = ny
      DrawHero hx, hy
   END IF
LOOP UNTIL k$ = "E"

IF COMMAND$ <> "" THEN SaveScreen "game.dmp"
Fade "out", 5
SYSTEM

' The map cells from the top-left corner of the screen. Map value v is tile v - 1 of
' LoadTiles (0 is Map Maker's blank tile, drawn in its colour 16).
SUB DrawMap
FOR x = 1 TO Mapx
   FOR y = 1 TO Mapy
      DrawCell x, y
   NEXT y
NEXT x
END SUB

SUB DrawCell (x, y)
IF x < 1 OR y < 1 OR x > Mapx OR y > Mapy THEN EXIT SUB
v = Map%(x, y)
IF v >= 1 AND v <= TileNum THEN
   PUT ((x - 1) * Sizex, (y - 1) * Sizey), Tile(Asize, v - 1), PSET
ELSE
   LINE ((x - 1) * Sizex, (y - 1) * Sizey)-(x * Sizex - 1, y * Sizey - 1), 16, BF
END IF
END SUB

SUB DrawHero (hx, hy)
FOR r = 1 TO HeroSide
   FOR c = 1 TO HeroSide
      a$ = MID$(Hero$(r), c, 1)
      IF a$ <> "." THEN PSET (hx + c - 1, hy + r - 1), HeroInk(ASC(a$))
   NEXT c
NEXT r
END SUB

' Puts back the map cells under the hero.
SUB RestoreUnder (hx, hy)
FOR x = hx \ Sizex + 1 TO (hx + HeroSide - 1) \ Sizex + 1
   FOR y = hy \ Sizey + 1 TO (hy + HeroSide - 1) \ Sizey + 1
      DrawCell x, y
   NEXT y
NEXT x
END SUB

' The screen's 64,000 pixels row by row, then the palette, 256 x (red, green, blue).
SUB SaveScreen (f$)
s$ = SPACE$(64768)
FOR y = 0 TO 199
   FOR x = 0 TO 319
      MID$(s$, y * 320 + x + 1, 1) = CHR$(POINT(x, y))
   NEXT x
NEXT y
FOR c = 0 TO 255
   OUT &H3C7, c
   FOR k = 1 TO 3: MID$(s$, 64000 + c * 3 + k, 1) = CHR$(INP(&H3C9)): NEXT k
NEXT c
OPEN f$ FOR OUTPUT AS #4: CLOSE #4
OPEN f$ FOR BINARY AS #4: PUT #4, 1, s$: CLOSE #4
END SUB
