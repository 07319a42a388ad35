// The record of an earlier installation into the target: the lines an earlier version added to
// the system files, which the updates drop when this version does not add them, and the
// sections of the files that this installation does not rewrite.
#pragma once

#include "util/counted_string.h"

// Takes the earlier record's sections into the notes when the record is whole and of this
// product's id; else there is none. Neither update's notes stand yet.
void ReadEarlierRecord();
// The earlier record's section lines one after the other from at (0 the first); false after
// the last.
bool NextEarlierLine(int& at, Text& line);
// Whether line, one of those NextEarlierLine gives, lies in the section of the file of path:
// of is set at each SYSTEM line, and kept for the lines behind it.
bool OfSection(const Text& line, const CountedString<79>& path, bool& of);
// True when the earlier record's section of the file of path holds line as added (the lines'
// keys compared).
bool AddedEarlier(const CountedString<79>& path, const Text& line);
