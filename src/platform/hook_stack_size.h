// The size of the console hook's stack, for the C++ code and the hook's assembly alike. The
// program's plan of the stack proves that it is as large as the tenant that reaches furthest (a
// join's work); the build checks that the hook's deepest path, with the program's end on top of
// it (a break seen in the hook ends the program there) and the main stack's margin, fits in it.
#pragma once

#define HOOK_STACK_SIZE 6744
