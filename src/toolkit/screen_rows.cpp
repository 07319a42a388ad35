#include "toolkit/screen_rows.h"

#include "platform/console.h"
#include "platform/machine.h"
#include "platform/video.h"

constinit ScreenRowsRecord ScreenRowsState;

namespace {

void GiveBackUserRows() {
    platform::VideoLoadRomFont(ScreenRowsState.UserFontHeight);
}

}  // namespace

void UseTwentyFiveRows() {
    const platform::VideoRows rows = platform::VideoGetRows();
    if (rows.lastRow < platform::ScreenRows) {
        return;
    }
    ScreenRowsState.UserFontHeight = rows.fontHeight;
    platform::VideoSetModeAgain();
    platform::AddExitHandler(GiveBackUserRows);
}
