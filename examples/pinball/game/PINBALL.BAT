@ECHO OFF
ECHO ACME PINBALL 2.0 is the example product of setup86: there is no game to play.
