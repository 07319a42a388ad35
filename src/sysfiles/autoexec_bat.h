// C:\AUTOEXEC.BAT: the target directory put on the PATH, or every old line made a remark, the
// definition's lines appended, the previous file kept as C:\AUTOEXEC.OLD.
#pragma once

void OfferAutoexecUpdate();
void UpdateAutoexecBat();
