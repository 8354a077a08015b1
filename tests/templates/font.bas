'Created with TILKA, Glyphsmith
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
