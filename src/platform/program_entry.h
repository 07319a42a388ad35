// The program's entry. Each DOS program defines it (the installer, the DOS helpers of setup86);
// the platform's start-up calls it once the machine is set up, so the platform never names the
// program it runs.
#pragma once

[[noreturn]] void ProgramMain();
