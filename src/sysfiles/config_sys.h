// CONFIG.SYS in the root of the command interpreter's drive: FILES= and BUFFERS= raised to
// the definition's minimums, its lines appended, the previous file kept as CONFIG.OLD.
#pragma once

void OfferConfigUpdate();
void UpdateConfigSys();
