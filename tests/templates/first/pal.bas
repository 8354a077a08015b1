DEFINT A-Z
SUB LoadPal(Pal$)
DIM SHARED PalArray(0 to 255, 1 to 3) 'This array ONLY NEEDED if using Fade Routine

open Pal$ for input As #1
if input$(1,1)=chr$(&HFD) then 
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
      i = i + 4
   NEXT

   DEF SEG
   exit sub
end if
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
