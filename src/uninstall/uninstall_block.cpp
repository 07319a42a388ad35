/*
 * Constant initialisation lays the block's bytes down in the program image, markers included.
 */
#include "uninstall/uninstall_block.h"

constinit UninstallBlock Uninstall = EmptyUninstallBlock();
