// The size of the console hook's stack, for the C++ code and the hook's assembly alike. The
// largest work that lies in it while no hook is installed (a join's, 6,744 bytes) sets it; the
// hook's own deepest path with the main stack's margin is far less, which the build checks.
#pragma once

#define HOOK_STACK_SIZE 6744
