// The record of an earlier installation into the target, read a line at a time where it lies:
// the lines an earlier version added to the system files, which the updates drop when this
// version does not add them, and its body, which the new record carries on behind its own.
#pragma once

#include "sysfiles/record_notes.h"
#include "util/counted_string.h"

// Decides whether the target's record counts (RecordState.EarlierCounts): it is whole (its last
// line the END line of the CRC-32 of the bytes before it) and of this product's id. Neither
// update's notes stand yet.
void CheckEarlierRecord();
// Opens the earlier record in EarlierRecordPlace when it counts.
bool OpenEarlierRecord();
// The next line of the earlier record; false after the last, when it is closed.
bool NextEarlierLine(Text& line);
// True when the earlier record's section of the file that notes are of holds line as added (the
// lines' keys compared).
bool AddedEarlier(const SystemFileNotes& notes, const Text& line);
