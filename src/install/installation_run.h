// The run over the file table: each entry's question, loading, and the steps of its kind.
#pragma once

void InstallationRun();
