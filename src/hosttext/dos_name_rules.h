// The rules of DOS names, for the simulated drives and the tool alike: a path component in its
// stored 8.3 form, DOS's upper case, the match of a wildcard pattern, and the DOS name a host file
// or directory goes by.
#pragma once

#include <filesystem>
#include <string>

namespace hosttext {

// A component of a DOS path in its stored form: upper-cased, name cut to 8 and extension to 3
// characters, trailing blanks of both dropped. False for a name DOS refuses.
bool NormalizeDosName(const std::string& raw, bool wildcards, std::string* name);
// Upper-cased as DOS does it, by the code page's table.
std::string UpperDos(const std::string& text);
// A stored name against a pattern of ? and *, compared in the padded 11-character form.
bool MatchesDosPattern(const std::string& pattern, const std::string& name);
// The DOS name a host directory entry goes by; empty when it has none.
std::string DosNameOfHost(const std::filesystem::path& entry);

}  // namespace hosttext
