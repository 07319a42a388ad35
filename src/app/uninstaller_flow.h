// The uninstaller's flow: the record beside the program read, what it will take off shown and
// asked once, then the system files' lines, the files, the directories, the record and the
// program itself taken off.
#pragma once

[[noreturn]] void UninstallerMain();
