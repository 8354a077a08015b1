'Created with TILKA, Map Maker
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
