// The steps that finish an entry by its kind: a self-extracting archive is run with its output
// captured and then erased; a program or batch file of the definition is executed.
#pragma once

void RunArchive(int n);
void EraseArchive(int n);
void ExecuteEntry(int n);
