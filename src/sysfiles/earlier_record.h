// The record of an earlier installation into the target: the lines an earlier version added to
// the system files, which the updates drop when this version does not add them, and the
// sections of the files that this installation does not rewrite.
#pragma once

#include <cstdint>

#include "core/install_definition.h"
#include "sysfiles/record_notes.h"
#include "util/counted_string.h"

// Takes the earlier record's sections into the notes when the record is whole and of this
// product's id; else there is none. Neither update's notes stand yet.
void ReadEarlierRecord();
// The earlier record's section lines one after the other from at (0 the first); false after
// the last.
bool NextEarlierLine(int& at, Text& line);
// True when the earlier record's section of the file that notes are of holds line as added (the
// lines' keys compared).
bool AddedEarlier(const SystemFileNotes& notes, const Text& line);
// When the earlier record added line to the file that notes are of, the definition's lines
// that it is go to held and to the notes, and so does special, a line of the file's own rules
// that stays ([COMMON], a PATH line). True when the line is to be dropped: none of them.
bool DroppedAsEarlier(SystemFileNotes& notes, const SettingLines& lines, uint8_t list,
                      const Text& line, bool special, uint8_t& held);
