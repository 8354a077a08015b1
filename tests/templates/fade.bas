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
