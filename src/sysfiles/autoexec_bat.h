// The start-up batch file in force (C:\AUTOEXEC.BAT, or what the SHELL line names): the target
// directory put on the PATH, or every old line made a remark, the definition's lines appended,
// the previous file kept beside it with the extension OLD.
#pragma once

// Offers the update when it would change the file; says why when the file is not one to update.
void OfferAutoexecUpdate();
// The update; with ask, offered as OfferAutoexecUpdate does, else made at once.
void UpdateAutoexecBat(bool ask = false);
