/*
 * Builds the English texts at compile time, so no start-up code fills them.
 */
#include "uninstall/uninstall_texts.h"

constinit UninstallTexts UninstallerTexts = EnglishUninstallTexts();
