#include "util/dos_call.h"

#include "platform/machine.h"

void CheckDos(platform::DosError error) {
    if (error != platform::DosOk) {
        platform::FatalIoError(error);
    }
}
