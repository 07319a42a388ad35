#include "core/installer_state.h"

constinit CoreStateRecord CoreState;
