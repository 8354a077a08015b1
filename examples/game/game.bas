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
'Delete this line (TILKA 2 test)
'Created with TILKA2, Map Maker
'Delete this line (TILKA 2 test)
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
'Delete this line (TILKA 2 test)
'Created with TILKA, Glyphsmith
'Delete this line (TILKA 2 test)
SUB LoadFont (Fon$)
'DIM SHARED FontData AS STRING * 732   Put this with DIM's
OPEN Fon$ FOR BINARY AS #1
GET #1,,FontData
CLOSE #1
END SUB
SUB Font (Text$,x,y,colr)

IF x = -1 THEN x = CINT(150 - (LEN(Text$) / 2) * 5.5)
if left$(text$,1)="+" then FadeFont$="up":text$=mid$(text$,2,len(text$)):colr=colr-8
if FadeFont$="" and left$(text$,1)="-" then FadeFont$="down":text$=mid$(text$,2,len(text$)):colr=colr-8
FadeColr = colr

FOR k = 1 TO LEN(Text$)
   CharNum = ASC(MID$(Text$, k)): IF CharNum = 126 THEN CharNum = 34
   FOR i = 0 TO 7
      if FadeFont$="up"then colr=FadeColr+7-i
      if FadeFont$="down"then colr=FadeColr+i
      q = 0: IF CharNum >= 32 AND CharNum * 8 + i - 255 <= LEN(FontData) THEN q = ASC(MID$(FontData, CharNum * 8 + i - 255))
      IF (q AND 1) <> 0 THEN PSET (x  , y + i), colr
      IF (q AND 2) <> 0 THEN PSET (x + 1 , y + i), colr
      IF (q AND 4) <> 0 THEN PSET (x + 2 , y + i), colr
      IF (q AND 8) <> 0 THEN PSET (x + 3 , y + i), colr
      IF (q AND 16) <> 0 THEN PSET (x + 4, y + i), colr
      IF (q AND 32) <> 0 THEN PSET (x + 5, y + i), colr
      IF (q AND 64) <> 0 THEN PSET (x + 6, y + i), colr
      IF (q AND 128) <> 0 THEN PSET (x + 7, y + i), colr
   NEXT i
   x = x + 6       'Change 6 to width of font + 1.
NEXT k
END SUB
'Delete this line (TILKA 2 test)
'Created with TILKA, Map Maker
'Delete this line (TILKA 2 test)
SUB LoadMap (Map$)

'REDIM SHARED Map%(1 TO 1, 1 TO 1): DIM SHARED Mapx AS INTEGER, Mapy AS INTEGER   Put this with DIM's
open Map$ for input as #1
input #1,Mapx,Mapy
close #1
REDIM Map%(1 to Mapx,1 to Mapy)

open Map$ for input as #1
input #1,Mapx,Mapy
for x= 1 to Mapx
  for y=1 to Mapy
    input #1, Map%(x,y)
  next y
next x
Close #1
END SUB
'Delete this line (TILKA 2 test)
DEFINT A-Z
SUB LoadPal(Pal$)
'DIM SHARED PalArray(0 TO 255, 1 TO 3) AS INTEGER   Put this with DIM's (LoadPal fills it, Fade fades to it)

open Pal$ for input As #1
if input$(1,1)=chr$(&HFD) then 
   close #1
   dim Pal(513)
   DEF SEG = VARSEG(Pal(0))
   BLOAD Pal$, VARPTR(Pal(0))

   DEF SEG = VARSEG(Pal(0))

   i = 0
   FOR C = 0 TO 255
      OUT &H3C8, C
      OUT &H3C9, PEEK(i)
      OUT &H3C9, PEEK(i + 1)
      OUT &H3C9, PEEK(i + 2)
      PalArray(C, 1) = PEEK(i): PalArray(C, 2) = PEEK(i + 1): PalArray(C, 3) = PEEK(i + 2)
      i = i + 4
   NEXT

   DEF SEG
   exit sub
end if
close #1: open Pal$ for input As #1
FOR i = 255 TO 0 STEP -1
   INPUT #1, r%, g%, B%
   OUT &H3C8, i
   OUT &H3C9, r%
   OUT &H3C9, g%
   OUT &H3C9, B%
   PalArray(i, 1) = r%
   PalArray(i, 2) = g%
   PalArray(i, 3) = b%
NEXT i
close #1
END SUB
'Delete this line (TILKA 2 test)
defint a-z
sub Delay (howlong!)

IF howlong! <= 0 THEN EXIT SUB
n# = TIMER(.001)
DO
   t# = TIMER(.001) - n#: IF t# < 0 THEN t# = t# + 86400
LOOP UNTIL t# >= howlong!

end sub
defint a-z
sub Fade (InOut$, Speed%) '1 = slow   5 = fast
SELECT CASE Speed%
   CASE 1: FadeSpeed! = .5
   CASE 2: FadeSpeed! = .25
   CASE 3: FadeSpeed! = .05
   CASE 4: FadeSpeed! = .0000005
   CASE 5: FadeSpeed! = 0
   CASE ELSE: FadeSpeed! = 1
END SELECT

IF LCASE$(InOut$) = "out" THEN
   GOSUB FadeOut
   EXIT SUB
ELSEIF LCASE$(InOut$) = "in" THEN
   GOSUB FadeIn
   EXIT SUB
ELSEIF LCASE$(InOut$) = "inout" THEN
   GOSUB FadeIn
   GOSUB FadeOut
   EXIT SUB
END IF


FadeOut:

FOR j = 63 TO 0 STEP -1
   FOR i = 0 TO 254
      OUT &H3C7, i
      red = INP(&H3C9)
      green = INP(&H3C9)
      blue = INP(&H3C9)

      red = red - 1: IF red < 0 THEN red = 0
      green = green - 1: IF green < 0 THEN green = 0
      blue = blue - 1: IF blue < 0 THEN blue = 0

      OUT &H3C8, i
      OUT &H3C9, red
      OUT &H3C9, green
      OUT &H3C9, blue
   NEXT i
   Delay FadeSpeed!
NEXT j
RETURN

FadeIn:

FOR j = 0 TO 63
   FOR i = 0 TO 254
      OUT &H3C7, i
      red = INP(&H3C9)
      green = INP(&H3C9)
      blue = INP(&H3C9)

      red = red + 1: IF red > PalArray(i, 1) THEN red = PalArray(i, 1)
      green = green + 1: IF green > PalArray(i, 2) THEN green = PalArray(i, 2)
      blue = blue + 1: IF blue > PalArray(i, 3) THEN blue = PalArray(i, 3)

      OUT &H3C8, i
      OUT &H3C9, red
      OUT &H3C9, green
      OUT &H3C9, blue
   NEXT i
   Delay FadeSpeed!
NEXT j
RETURN

end sub
