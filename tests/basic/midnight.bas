' A Delay that runs across midnight, when TIMER starts again at 0. Its test starts it
' just before midnight on a faked clock.
DEFINT A-Z
ON ERROR GOTO Failed
Report "start" + STR$(TIMER(.001))
Delay 2
Report "end" + STR$(TIMER(.001))
SYSTEM

Failed:
Report "error" + STR$(ERR) + " line" + STR$(_ERRORLINE)
SYSTEM
