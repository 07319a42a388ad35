// DOS file names as the FAT file system takes them: 8.3, of DOS's legal characters. Names are
// put in capitals by hosttext::UpperDos (hosttext/dos_name_rules.h), as DOS does it.
#pragma once

#include <string>

// What is wrong with an 8.3 name (code page 437), "" when nothing; at is the index of the
// character it is about.
std::string DosNameProblem(const std::string& name, size_t& at);
// The part of that about DOS devices alone: "" unless the name is one (CON.CFG, aux).
std::string DeviceNameProblem(const std::string& name);
// The same for a path of such names separated by backslashes (no drive, no leading one).
std::string DosPathProblem(const std::string& path, size_t& at);
// The index of the first character of a name or path (code page 437) beyond ASCII, which DOS
// stores but DOSBox, whose drives are host folders, and a CD-ROM's names cannot hold;
// std::string::npos when there is none.
size_t BeyondAscii(const std::string& name);
// The name in ASCII: each letter beyond it as its plain letter (Ä as A, ß as S), any other
// character beyond it as _.
std::string AsciiName(const std::string& name);
