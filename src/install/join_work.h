// What a join works with, in the console hook's stack.
#pragma once

#include <cstdint>

#include "install/file_proof.h"
#include "platform/hook_stack.h"
#include "util/text_file.h"

// No child runs with the console hook during a join (the parts are fetched by the command
// interpreter without it), so the join's work lies in the hook's stack. The proofs come before
// and after the join's copying, never during it.
struct JoinWork {
    TextFile descriptor;
    union {
        uint8_t block[4096];
        ProofWork proof;
    };
};
constexpr platform::HookStackPlace<JoinWork> JoinWorkPlace = {0};
