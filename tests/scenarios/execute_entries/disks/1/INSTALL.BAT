@ECHO OFF
ECHO Setting up %1 on drive %2
MD EXTRA
