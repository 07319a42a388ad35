// The offers that follow a successful run: CONFIG.SYS, AUTOEXEC.BAT and the restart.
#pragma once

void OfferConfigUpdate();
void OfferAutoexecUpdate();
void OfferRestart();
