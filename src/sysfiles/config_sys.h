// The CONFIG.SYS in force, in the root of the boot drive: FILES= and BUFFERS= raised to the
// definition's minimums, its lines appended, the previous file kept as CONFIG.OLD.
#pragma once

// Offers the update when it would change the file.
void OfferConfigUpdate();
// The update; with ask, offered as OfferConfigUpdate does, else made at once.
void UpdateConfigSys(bool ask = false);
