// The CONFIG.SYS in force, in the root of the boot drive: FILES= and BUFFERS= raised to the
// definition's minimums, its lines appended, the previous file kept as CONFIG.OLD.
#pragma once

// Offers the update when it would change the file.
void OfferConfigUpdate();
// A trial writes nothing. True when the update changes the file (or would), and in a trial
// when the file cannot be read, so that the update says so.
bool UpdateConfigSys(bool trial = false);
