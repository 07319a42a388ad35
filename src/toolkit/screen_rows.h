// The 25 rows the installer draws on, on a screen the user may have set taller.
#pragma once

#include <cstdint>

struct ScreenRowsRecord {
    // The font of the user's screen of more than 25 rows, given back at the end; 0 when it had
    // 25.
    uint8_t UserFontHeight = 0;
};
extern constinit ScreenRowsRecord ScreenRowsState;

// A screen of more than 25 rows (the 8-line font's 43 or 50, the 14-line font's 28) has its
// mode set again, which gives 25 rows and blanks it all, rows below the 25th too; every end but
// the restart loads the user's font again, which gives their rows back without a clear: what
// the end left on the 25 rows stays at the top, and the rows below are blank.
void UseTwentyFiveRows();
