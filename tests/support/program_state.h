// The program's module state as it stands when the program is loaded, for code that runs the
// program's parts many times in one process: the unit tests and the fuzz targets.
#pragma once

// Every module's state and the definition as the program has them at load time.
void ResetModules();
