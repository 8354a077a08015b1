'Created with TILKA, Map Maker
SUB LoadMap (Map$)

'DIM SHARED Map%(1 to X, 1 to Y) 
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
