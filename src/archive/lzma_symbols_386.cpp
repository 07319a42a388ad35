// The LZMA symbol loop in hand-written 386 code, for the DOS programs and the host: the same
// decoding as the portable loop (lzma_symbols.cpp), which the decoder's fuzz target holds it to.
// The range and the code stay in registers through every symbol; the rest of the loop's values
// lie in the decoder's SymbolLoop, which the decoder's register reaches with the model and the
// window. The loop comes out to its C++ caller only for what is rare: the input buffer to
// refill, a full window to write, a match that wraps at an end of the window, damage and the
// end of the run. DOSBox counts an instruction a cycle, so what counts is instructions per
// byte: a decision takes 12 or 13, with the input's next byte in memory (it is read about once
// in 24 decisions).
#include "archive/decoder_build.h"

#if ARCHIVE_DECODER_386

#include <cstddef>

#include "archive/lzma_symbols.h"
#include "archive/range_decoder.h"

namespace ARCHIVE_DECODER_NAMESPACE {

namespace {

// The places of SymbolLoop's fields, for the loop's code.
#define LOOP_REP0 "0(%[w])"
#define LOOP_REP1 "4(%[w])"
#define LOOP_REP2 "8(%[w])"
#define LOOP_REP3 "12(%[w])"
#define LOOP_STATE "16(%[w])"
#define LOOP_LEFT "20(%[w])"
#define LOOP_AT "24(%[w])"
#define LOOP_LENGTH "28(%[w])"
#define LOOP_SIZE "32(%[w])"
#define LOOP_BEFORE "36(%[w])"
#define LOOP_POS_MASK "40(%[w])"
#define LOOP_LITERAL_MASK "44(%[w])"
#define LOOP_LITERAL_SHIFT "48(%[w])"
#define LOOP_DICTIONARY "52(%[w])"
#define LOOP_MATCH_BYTE "56(%[w])"
#define LOOP_COUNT "60(%[w])"
#define LOOP_DISTANCE "64(%[w])"
#define LOOP_NEXT "%c[nextAt](%[w])"
#define LOOP_LIMIT "%c[limitAt](%[w])"
static_assert(offsetof(Decoder, loop) == 0 && offsetof(SymbolLoop, reps) == 0 &&
              offsetof(SymbolLoop, state) == 16 && offsetof(SymbolLoop, left) == 20 &&
              offsetof(SymbolLoop, at) == 24 && offsetof(SymbolLoop, length) == 28 &&
              offsetof(SymbolLoop, size) == 32 && offsetof(SymbolLoop, before) == 36 &&
              offsetof(SymbolLoop, posMask) == 40 && offsetof(SymbolLoop, literalMask) == 44 &&
              offsetof(SymbolLoop, literalShift) == 48 &&
              offsetof(SymbolLoop, dictionarySize) == 52 && offsetof(SymbolLoop, matchByte) == 56 &&
              offsetof(SymbolLoop, count) == 60 && offsetof(SymbolLoop, distance) == 64);
static_assert(WindowMask == 0x7FFF && sizeof LzmaModel::literal[0] == 0x600);

// The size suffix of an instruction on a pointer in memory.
#if defined(__x86_64__)
#define LOOP_POINTER "q"
#else
#define LOOP_POINTER "l"
#endif

// A decision by the probability at P: the range becomes the bound (the range before it kept
// in t), the probability in p, and the flags for "jae" to the branch of a 1. The branch of a
// 0, the more frequent, has nothing more to do for the range.
#define LOOP_DECIDE(P)               \
    "mov %k[range], %k[t]\n\t"       \
    "shr $11, %k[range]\n\t"         \
    "movzwl " P ", %k[p]\n\t"        \
    "imul %k[p], %k[range]\n\t"      \
    "cmp %k[range], %[code]\n\t"
// The decision was 0: the probability grows by (2048 - p) >> 5, which is -((p - 2017) >> 5)
// with the shift arithmetic: one instruction less.
#define LOOP_ZERO(P)                 \
    "sub $2017, %k[p]\n\t"           \
    "sar $5, %k[p]\n\t"              \
    "sub %w[p], " P "\n\t"
// The decision was 1: the code loses the bound, the range is what the bound leaves of it,
// and the probability falls.
#define LOOP_ONE(P)                  \
    "sub %k[range], %[code]\n\t"     \
    "sub %k[range], %k[t]\n\t"       \
    "mov %k[t], %k[range]\n\t"       \
    "shr $5, %k[p]\n\t"              \
    "sub %w[p], " P "\n\t"
// A byte more of the input when the range falls below 2^24, going on at `then` when it does
// not; uses p.
#define LOOP_NORMALIZE_THEN(then)                  \
    "cmpl $0x1000000, %k[range]\n\t"               \
    "jae " then "\n\t"                             \
    "shll $8, %k[range]\n\t"                       \
    "shll $8, %[code]\n\t"                         \
    "mov " LOOP_NEXT ", %[p]\n\t"                  \
    "movb (%[p]), %b[code]\n\t"                    \
    "add" LOOP_POINTER " $1, " LOOP_NEXT "\n\t"
#define LOOP_NORMALIZE LOOP_NORMALIZE_THEN("9f") "9:\n\t"
// One bit of the tree at base: the node becomes node * 2 + the bit. Each branch normalises
// on its own, so that neither jumps unless it reads a byte.
#define LOOP_NODE "(%[base],%[node],2)"
#define LOOP_TREE_BIT                              \
    LOOP_DECIDE(LOOP_NODE)                         \
    "jae 1f\n\t" LOOP_ZERO(LOOP_NODE)              \
    "add %[node], %[node]\n\t"                     \
    LOOP_NORMALIZE_THEN("2f")                      \
    "jmp 2f\n"                                     \
    "1:\n\t" LOOP_ONE(LOOP_NODE)                   \
    "lea 1(%[node],%[node]), %[node]\n\t"          \
    LOOP_NORMALIZE_THEN("2f")                      \
    "2:\n\t"
// The tree's bits in straight code, one block of the same size for each of eight, called at
// the block of its first bit: .Ls_bitK decodes 8 - K bits, and a tree that goes on from node
// with K bits decoded is called at block K. Every tree of the model goes through it (a
// reverse one too, reversed by a table after), so that none pays for a loop.
#define LOOP_TREE_BLOCK(k) ".Ls_bit" #k "%=:\n\t" LOOP_TREE_BIT
#define LOOP_TREE_SIZE "(.Ls_bit1%= - .Ls_bit0%=)"
// A call of the tree and the place of a block in p. On the host the call steps over the red
// zone below the stack pointer, where the compiler may keep values.
#if defined(__x86_64__)
#define LOOP_CALL(to) "lea -128(%%rsp), %%rsp\n\tcall " to "\n\tlea 128(%%rsp), %%rsp\n\t"
#define LOOP_BLOCK_AT(label) "lea " label "(%%rip), %[p]\n\t"
#else
#define LOOP_CALL(to) "call " to "\n\t"
#define LOOP_BLOCK_AT(label) "mov $" label ", %k[p]\n\t"
#endif
// The next state after a match (after a literal, a match or a short rep) in t, from the state.
#define LOOP_STATE_AFTER(after7, after10) \
    "mov $" after7 ", %k[t]\n\t"           \
    "cmpl $7, " LOOP_STATE "\n\t"          \
    "jb 5f\n\t"                            \
    "mov $" after10 ", %k[t]\n"            \
    "5:\n\t"                               \
    "mov %k[t], " LOOP_STATE "\n\t"
// The probability of a literal's bit against its match byte's bit of 0 and of 1.
#define LOOP_MATCHED0 "0x200(%[base],%[node],2)"
#define LOOP_MATCHED1 "0x400(%[base],%[node],2)"

// Why the loop came out, the number its code gives.
enum Event : uintptr_t {
    RunDone = 0,
    InputEnds = 1,
    WindowFull = 2,
    MatchWraps = 3,
    StreamDamaged = 4
};

// Runs the symbol loop from the decoder's SymbolLoop with the range coder's range and code
// until one of the events.
[[gnu::always_inline]] inline uintptr_t RunLoop(Decoder& decoder, uintptr_t& range,
                                                uint32_t& code) {
    uintptr_t node, t, p, base;
    asm volatile(
        "jmp .Ls_top%=\n\t"
        // The tree (LOOP_TREE_BLOCK), which returns from the end of its eighth block.
        LOOP_TREE_BLOCK(0) LOOP_TREE_BLOCK(1) LOOP_TREE_BLOCK(2) LOOP_TREE_BLOCK(3)
        LOOP_TREE_BLOCK(4) LOOP_TREE_BLOCK(5) LOOP_TREE_BLOCK(6) LOOP_TREE_BLOCK(7)
        ".Ls_bit8%=:\n\t"
        "ret\n"
        ".Ls_top%=:\n\t"
        "cmpl $0, " LOOP_LEFT "\n\t"
        "je .Ls_done%=\n"
        ".Ls_next%=:\n\t"
        "mov " LOOP_NEXT ", %[p]\n\t"
        "cmp " LOOP_LIMIT ", %[p]\n\t"
        "jae .Ls_input%=\n\t"
        // The literal or match decision, by the state and the position's low bits.
        "mov " LOOP_STATE ", %k[node]\n\t"
        "shl $4, %k[node]\n\t"
        "mov " LOOP_AT ", %k[t]\n\t"
        "and " LOOP_POS_MASK ", %k[t]\n\t"
        "add %k[t], %k[node]\n\t" LOOP_DECIDE("%c[isMatch](%[w],%[node],2)")
        "jae .Ls_match%=\n\t" LOOP_ZERO("%c[isMatch](%[w],%[node],2)") LOOP_NORMALIZE
        // A literal: its probabilities by the position and the byte before.
        "mov " LOOP_AT ", %k[t]\n\t"
        "lea -1(%[t]), %[p]\n\t"
        "and $0x7FFF, %k[p]\n\t"
        "movzbl %c[window](%[w],%[p]), %k[p]\n\t"
        "shl $8, %k[t]\n\t"
        "or %k[p], %k[t]\n\t"
        "mov " LOOP_LITERAL_SHIFT ", %k[node]\n\t"
        "shr %%cl, %k[t]\n\t"
        "and " LOOP_LITERAL_MASK ", %k[t]\n\t"
        "imul $0x600, %k[t], %k[t]\n\t"
        "lea %c[literal](%[w],%[t]), %[base]\n\t"
        "mov $1, %k[node]\n\t"
        "cmpl $7, " LOOP_STATE "\n\t"
        "jae .Ls_matched%=\n\t"
        LOOP_CALL(".Ls_bit0%=")
        // The literal goes into the window.
        ".Ls_literal%=:\n\t"
        "mov " LOOP_STATE ", %k[t]\n\t"
        "movzbl %c[afterLiteral](%[w],%[t]), %k[t]\n\t"
        "mov %k[t], " LOOP_STATE "\n\t"
        "mov " LOOP_AT ", %k[t]\n\t"
        "movb %b[node], %c[window](%[w],%[t])\n\t"
        "inc %k[t]\n\t"
        "and $0x7FFF, %k[t]\n\t"
        "mov %k[t], " LOOP_AT "\n\t"
        "jz .Ls_full%=\n\t"
        "decl " LOOP_LEFT "\n\t"
        "jnz .Ls_next%=\n\t"
        "jmp .Ls_done%=\n"
        ".Ls_full%=:\n\t"
        "decl " LOOP_LEFT "\n\t"
        "mov $2, %k[t]\n\t"
        "jmp .Ls_out%=\n"
        // After a match, the bits follow the match byte's until one differs.
        ".Ls_matched%=:\n\t"
        "mov " LOOP_AT ", %k[t]\n\t"
        "sub " LOOP_REP0 ", %k[t]\n\t"
        "dec %k[t]\n\t"
        "and $0x7FFF, %k[t]\n\t"
        "movzbl %c[window](%[w],%[t]), %k[t]\n\t"
        "mov %k[t], " LOOP_MATCH_BYTE "\n"
        // Its next bit into the carry picks the probabilities: those of a 0 at 0x100, of a
        // 1 at 0x200; each branch knows which and so which bit of the literal differs.
        ".Ls_matchbit%=:\n\t"
        "shlb $1, " LOOP_MATCH_BYTE "\n\t"
        "jc .Ls_matchone%=\n\t" LOOP_DECIDE(LOOP_MATCHED0)
        "jae .Ls_zerodiffers%=\n\t" LOOP_ZERO(LOOP_MATCHED0)
        "add %[node], %[node]\n\t" LOOP_NORMALIZE_THEN("7f")
        "7:\n\t"
        "cmp $0x100, %k[node]\n\t"
        "jb .Ls_matchbit%=\n\t"
        "jmp .Ls_literal%=\n"
        ".Ls_matchone%=:\n\t" LOOP_DECIDE(LOOP_MATCHED1)
        "jb .Ls_onediffers%=\n\t" LOOP_ONE(LOOP_MATCHED1)
        "lea 1(%[node],%[node]), %[node]\n\t" LOOP_NORMALIZE_THEN("7b")
        "jmp 7b\n"
        ".Ls_zerodiffers%=:\n\t" LOOP_ONE(LOOP_MATCHED0)
        "lea 1(%[node],%[node]), %[node]\n\t"
        "jmp .Ls_differs%=\n"
        ".Ls_onediffers%=:\n\t" LOOP_ZERO(LOOP_MATCHED1)
        "add %[node], %[node]\n"
        ".Ls_differs%=:\n\t" LOOP_NORMALIZE
        "cmp $0x100, %k[node]\n\t"
        "jae .Ls_literal%=\n\t"
        // The bits left as after a literal, from the block of the first of them.
        "bsr %k[node], %k[t]\n\t"
        "imul $" LOOP_TREE_SIZE ", %k[t], %k[t]\n\t" LOOP_BLOCK_AT(".Ls_bit0%=")
        "add %[t], %[p]\n\t" LOOP_CALL("*%[p]")
        "jmp .Ls_literal%=\n"
        // A match, a repeated match or a short rep.
        ".Ls_match%=:\n\t" LOOP_ONE("%c[isMatch](%[w],%[node],2)") LOOP_NORMALIZE
        "mov " LOOP_STATE ", %k[node]\n\t" LOOP_DECIDE("%c[isRep](%[w],%[node],2)")
        "jae .Ls_rep%=\n\t" LOOP_ZERO("%c[isRep](%[w],%[node],2)") LOOP_NORMALIZE
        "mov " LOOP_REP2 ", %k[t]\n\t"
        "mov %k[t], " LOOP_REP3 "\n\t"
        "mov " LOOP_REP1 ", %k[t]\n\t"
        "mov %k[t], " LOOP_REP2 "\n\t"
        "mov " LOOP_REP0 ", %k[t]\n\t"
        "mov %k[t], " LOOP_REP1 "\n\t" LOOP_STATE_AFTER("7", "10")
        "movl $1, " LOOP_DISTANCE "\n\t"
        "lea %c[length](%[w]), %[base]\n\t"
        "jmp .Ls_length%=\n"
        // A repeated match needs bytes before it.
        ".Ls_rep%=:\n\t" LOOP_ONE("%c[isRep](%[w],%[node],2)") LOOP_NORMALIZE
        "mov " LOOP_LEFT ", %k[t]\n\t"
        "cmp " LOOP_SIZE ", %k[t]\n\t"
        "jne 5f\n\t"
        "cmpl $0, " LOOP_BEFORE "\n\t"
        "je .Ls_damaged%=\n"
        "5:\n\t" LOOP_DECIDE("%c[isRepG0](%[w],%[node],2)")
        "jae .Ls_g0%=\n\t" LOOP_ZERO("%c[isRepG0](%[w],%[node],2)") LOOP_NORMALIZE
        "shl $4, %k[node]\n\t"
        "mov " LOOP_AT ", %k[t]\n\t"
        "and " LOOP_POS_MASK ", %k[t]\n\t"
        "add %k[t], %k[node]\n\t" LOOP_DECIDE("%c[isRep0Long](%[w],%[node],2)")
        "jae .Ls_replong%=\n\t" LOOP_ZERO("%c[isRep0Long](%[w],%[node],2)") LOOP_NORMALIZE
            LOOP_STATE_AFTER("9", "11")
        "movl $1, " LOOP_LENGTH "\n\t"
        "jmp .Ls_copy%=\n"
        ".Ls_replong%=:\n\t" LOOP_ONE("%c[isRep0Long](%[w],%[node],2)") LOOP_NORMALIZE
        "jmp .Ls_replength%=\n"
        ".Ls_g0%=:\n\t" LOOP_ONE("%c[isRepG0](%[w],%[node],2)") LOOP_NORMALIZE
            LOOP_DECIDE("%c[isRepG1](%[w],%[node],2)")
        "jae .Ls_g1%=\n\t" LOOP_ZERO("%c[isRepG1](%[w],%[node],2)") LOOP_NORMALIZE
        "mov " LOOP_REP1 ", %k[t]\n\t"
        "jmp .Ls_rep1%=\n"
        ".Ls_g1%=:\n\t" LOOP_ONE("%c[isRepG1](%[w],%[node],2)") LOOP_NORMALIZE
            LOOP_DECIDE("%c[isRepG2](%[w],%[node],2)")
        "jae .Ls_g2%=\n\t" LOOP_ZERO("%c[isRepG2](%[w],%[node],2)") LOOP_NORMALIZE
        "mov " LOOP_REP2 ", %k[t]\n\t"
        "jmp .Ls_rep2%=\n"
        ".Ls_g2%=:\n\t" LOOP_ONE("%c[isRepG2](%[w],%[node],2)") LOOP_NORMALIZE
        "mov " LOOP_REP3 ", %k[t]\n\t"
        "mov " LOOP_REP2 ", %k[p]\n\t"
        "mov %k[p], " LOOP_REP3 "\n"
        ".Ls_rep2%=:\n\t"
        "mov " LOOP_REP1 ", %k[p]\n\t"
        "mov %k[p], " LOOP_REP2 "\n"
        ".Ls_rep1%=:\n\t"
        "mov " LOOP_REP0 ", %k[p]\n\t"
        "mov %k[p], " LOOP_REP1 "\n\t"
        "mov %k[t], " LOOP_REP0 "\n"
        ".Ls_replength%=:\n\t" LOOP_STATE_AFTER("8", "11")
        "movl $0, " LOOP_DISTANCE "\n\t"
        "lea %c[repLength](%[w]), %[base]\n"
        // The length less 2 in node: low, middle or high tree, the first two by position.
        ".Ls_length%=:\n\t" LOOP_DECIDE("(%[base])")
        "jae .Ls_choice%=\n\t" LOOP_ZERO("(%[base])") LOOP_NORMALIZE
        "mov " LOOP_AT ", %k[t]\n\t"
        "and " LOOP_POS_MASK ", %k[t]\n\t"
        "shl $4, %k[t]\n\t"
        "lea %c[low](%[base],%[t]), %[base]\n\t"
        "mov $1, %k[node]\n\t" LOOP_CALL(".Ls_bit5%=")
        "sub $8, %k[node]\n\t"
        "jmp .Ls_lengthdone%=\n"
        ".Ls_choice%=:\n\t" LOOP_ONE("(%[base])") LOOP_NORMALIZE
            LOOP_DECIDE("%c[choice2](%[base])")
        "jae .Ls_high%=\n\t" LOOP_ZERO("%c[choice2](%[base])") LOOP_NORMALIZE
        "mov " LOOP_AT ", %k[t]\n\t"
        "and " LOOP_POS_MASK ", %k[t]\n\t"
        "shl $4, %k[t]\n\t"
        "lea %c[mid](%[base],%[t]), %[base]\n\t"
        "mov $1, %k[node]\n\t" LOOP_CALL(".Ls_bit5%=")
        "jmp .Ls_lengthdone%=\n"
        ".Ls_high%=:\n\t" LOOP_ONE("%c[choice2](%[base])") LOOP_NORMALIZE
        "lea %c[high](%[base]), %[base]\n\t"
        "mov $1, %k[node]\n\t" LOOP_CALL(".Ls_bit0%=")
        "sub $240, %k[node]\n"
        ".Ls_lengthdone%=:\n\t"
        "lea 2(%[node]), %[t]\n\t"
        "mov %k[t], " LOOP_LENGTH "\n\t"
        "cmpl $0, " LOOP_DISTANCE "\n\t"
        "je .Ls_copy%=\n\t"
        // The distance: its slot by the length (at most 3), then its low bits.
        "cmp $3, %k[node]\n\t"
        "jb 5f\n\t"
        "mov $3, %k[node]\n"
        "5:\n\t"
        "shl $7, %k[node]\n\t"
        "lea %c[posSlot](%[w],%[node]), %[base]\n\t"
        "mov $1, %k[node]\n\t" LOOP_CALL(".Ls_bit2%=")
        "sub $64, %k[node]\n\t"
        "cmp $4, %k[node]\n\t"
        "jae 5f\n\t"
        "mov %k[node], " LOOP_REP0 "\n\t"
        "jmp .Ls_check%=\n"
        "5:\n\t"
        "mov %k[node], %k[p]\n\t"
        "mov %k[node], %k[t]\n\t"
        "and $1, %k[t]\n\t"
        "or $2, %k[t]\n\t"
        "shr $1, %k[node]\n\t"
        "dec %k[node]\n\t"
        "shl %%cl, %k[t]\n\t"
        "mov %k[t], " LOOP_REP0 "\n\t"
        "cmp $14, %k[p]\n\t"
        "jae .Ls_direct%=\n\t"
        "sub %k[p], %k[t]\n\t"
        "lea %c[specPos](%[w],%[t],2), %[base]\n\t"
        // Its node bits through the tree, from the block of the first of them.
        "imul $" LOOP_TREE_SIZE ", %k[node], %k[t]\n\t" LOOP_BLOCK_AT(".Ls_bit8%=")
        "sub %[t], %[p]\n\t"
        "mov $1, %k[node]\n\t" LOOP_CALL("*%[p]")
        "jmp .Ls_reversed%=\n"
        // Bits of equal probability above the four aligned ones.
        ".Ls_direct%=:\n\t"
        "sub $4, %k[node]\n\t"
        "mov %k[node], " LOOP_COUNT "\n\t"
        "xor %k[node], %k[node]\n"
        // The code less the halved range: a 1 unless it borrows, when adding the range back
        // carries; either way the carry is the bit's complement.
        "5:\n\t"
        "shr $1, %k[range]\n\t"
        "sub %k[range], %[code]\n\t"
        "jae 6f\n\t"
        "add %k[range], %[code]\n"
        "6:\n\t"
        "cmc\n\t"
        "adc %k[node], %k[node]\n\t" LOOP_NORMALIZE
        "decl " LOOP_COUNT "\n\t"
        "jnz 5b\n\t"
        "shl $4, %k[node]\n\t"
        "add %k[node], " LOOP_REP0 "\n\t"
        "lea %c[align](%[w]), %[base]\n\t"
        "mov $1, %k[node]\n\t" LOOP_CALL(".Ls_bit4%=")
        // The low bits came through a tree, the lowest first: their node read backwards.
        ".Ls_reversed%=:\n\t"
        "movzbl %c[reversed](%[w],%[node]), %k[t]\n\t"
        "add %k[t], " LOOP_REP0 "\n"
        // The end mark, a distance beyond the dictionary or beyond what came out so far: none
        // is possible before the file's last byte in an intact stream.
        ".Ls_check%=:\n\t"
        "mov " LOOP_REP0 ", %k[t]\n\t"
        "cmp " LOOP_DICTIONARY ", %k[t]\n\t"
        "jae .Ls_damaged%=\n\t"
        "mov " LOOP_SIZE ", %k[p]\n\t"
        "sub " LOOP_LEFT ", %k[p]\n\t"
        "add " LOOP_BEFORE ", %k[p]\n\t"
        "cmp %k[p], %k[t]\n\t"
        "jae .Ls_damaged%=\n"
        // The copy: in one go (rep movsb, a byte at a time from the first, as a match
        // nearer than its length needs) unless the window wraps at either end or fills. The
        // flags of the run's count, which neither the copy nor a move changes, tell after it
        // whether the run is done.
        ".Ls_copy%=:\n\t"
        "mov " LOOP_LENGTH ", %k[node]\n\t"
        "cmp " LOOP_LEFT ", %k[node]\n\t"
        "ja .Ls_damaged%=\n\t"
        "mov " LOOP_AT ", %k[p]\n\t"
        "mov %k[p], %k[t]\n\t"
        "sub " LOOP_REP0 ", %k[t]\n\t"
        "dec %k[t]\n\t"
        "and $0x7FFF, %k[t]\n\t"
        "lea (%[t],%[node]), %[base]\n\t"
        "cmp $0x8000, %k[base]\n\t"
        "jae .Ls_wraps%=\n\t"
        "lea (%[p],%[node]), %[base]\n\t"
        "cmp $0x8000, %k[base]\n\t"
        "jae .Ls_wraps%=\n\t"
        "mov %k[base], " LOOP_AT "\n\t"
        "mov %k[range], " LOOP_MATCH_BYTE "\n\t"
        "lea %c[window](%[w],%[t]), %[range]\n\t"
        "lea %c[window](%[w],%[p]), %[p]\n\t"
        "sub %k[node], " LOOP_LEFT "\n\t"
        "rep movsb\n\t"
        "mov " LOOP_MATCH_BYTE ", %k[range]\n\t"
        "jnz .Ls_next%=\n\t"
        "jmp .Ls_done%=\n"
        ".Ls_wraps%=:\n\t"
        "sub %k[node], " LOOP_LEFT "\n\t"
        "mov $3, %k[t]\n\t"
        "jmp .Ls_out%=\n"
        ".Ls_done%=:\n\t"
        "mov $0, %k[t]\n\t"
        "jmp .Ls_out%=\n"
        ".Ls_input%=:\n\t"
        "mov $1, %k[t]\n\t"
        "jmp .Ls_out%=\n"
        ".Ls_damaged%=:\n\t"
        "mov $4, %k[t]\n"
        ".Ls_out%=:"
        : [range] "+S"(range), [code] "+d"(code), [node] "=&c"(node), [t] "=&a"(t),
          [p] "=&D"(p), [base] "=&r"(base)
        : [w] "b"(&decoder), [nextAt] "i"(offsetof(SymbolLoop, next)),
          [limitAt] "i"(offsetof(SymbolLoop, limit)),
          [window] "i"(offsetof(Decoder, window)),
          [isMatch] "i"(offsetof(Decoder, model.isMatch)),
          [isRep] "i"(offsetof(Decoder, model.isRep)),
          [isRepG0] "i"(offsetof(Decoder, model.isRepG0)),
          [isRepG1] "i"(offsetof(Decoder, model.isRepG1)),
          [isRepG2] "i"(offsetof(Decoder, model.isRepG2)),
          [isRep0Long] "i"(offsetof(Decoder, model.isRep0Long)),
          [posSlot] "i"(offsetof(Decoder, model.posSlot)),
          [specPos] "i"(offsetof(Decoder, model.specPos)),
          [align] "i"(offsetof(Decoder, model.align)),
          [length] "i"(offsetof(Decoder, model.length)),
          [repLength] "i"(offsetof(Decoder, model.repLength)),
          [literal] "i"(offsetof(Decoder, model.literal)),
          [choice2] "i"(offsetof(LzmaLengthModel, choice2)),
          [low] "i"(offsetof(LzmaLengthModel, low)), [mid] "i"(offsetof(LzmaLengthModel, mid)),
          [high] "i"(offsetof(LzmaLengthModel, high)),
          [afterLiteral] "i"(offsetof(SymbolLoop, afterLiteral)),
          [reversed] "i"(offsetof(SymbolLoop, reversed))
        : "cc", "memory");
    return t;
}

}  // namespace

DecodeResult DecodeSymbols(Decoder& decoder, const LzmaProperties& properties, Input& in,
                           Output& out, uint32_t size) {
    if (!in.Ready()) {
        return DecodeResult::Damaged;
    }
    RangeDecoder rc;
    if (!Start(rc, in.next, in.end)) {
        return DecodeResult::Damaged;
    }
    SymbolLoop& loop = decoder.loop;
    SolidStream& stream = decoder.solid;
    for (int i = 0; i < 4; ++i) {
        loop.reps[i] = stream.reps[i];
    }
    loop.state = stream.state;
    loop.left = size;
    loop.at = stream.at;
    loop.size = size;
    loop.before = stream.filled;
    loop.posMask = (1u << properties.positionBits) - 1;
    // A literal's probabilities: the lp low bits of its position above the lc high bits of the
    // byte before it, which are the bits of (position << 8 | byte before) >> (8 - lc).
    loop.literalShift = 8u - properties.literalContextBits;
    loop.literalMask =
        (1u << (properties.literalContextBits + properties.literalPositionBits)) - 1;
    loop.dictionarySize = properties.dictionarySize;
    // The state that follows a literal in each state.
    constexpr uint8_t AfterLiteral[12] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 4, 5};
    for (int i = 0; i < 12; ++i) {
        loop.afterLiteral[i] = AfterLiteral[i];
    }
    // A reverse tree's node, 1 and then its bits in the order they came, to its value.
    for (uint32_t node = 1; node < sizeof loop.reversed; ++node) {
        uint32_t value = 0;
        for (uint32_t m = node; m > 1; m >>= 1) {
            value = value << 1 | (m & 1);
        }
        loop.reversed[node] = static_cast<uint8_t>(value);
    }
    loop.next = rc.next;
    uintptr_t range = rc.range;
    uint32_t code = rc.code;
    for (;;) {
        // Past the limit the buffer is refilled or, at the file's end, the stream is damaged.
        loop.limit = in.left != 0 ? in.limit : in.end + 1;
        const uintptr_t event = RunLoop(decoder, range, code);
        if (event == RunDone) {
            break;
        }
        if (event == InputEnds && in.left != 0) {
            loop.next = in.Refill(loop.next);
        } else if (event == WindowFull) {
            out.WriteWindow(decoder.window, 0);
            if (out.failed) {
                return DecodeResult::SinkFailed;
            }
        } else if (event == MatchWraps) {
            const uint32_t from = (loop.at - loop.reps[0] - 1) & WindowMask;
            if (!CopyInPieces(decoder.window, out, loop.at, from, loop.length)) {
                return DecodeResult::SinkFailed;
            }
        } else {
            return DecodeResult::Damaged;
        }
    }
    if (loop.next > in.end) {
        return DecodeResult::Damaged;
    }
    // Only a run that ended whole goes on; after any other the archive ends.
    for (int i = 0; i < 4; ++i) {
        stream.reps[i] = loop.reps[i];
    }
    stream.state = static_cast<uint8_t>(loop.state);
    stream.at = static_cast<uint16_t>(loop.at);
    const uint32_t total = loop.before + loop.size;
    stream.filled = total < properties.dictionarySize ? total : properties.dictionarySize;
    in.next = loop.next;
    return DecodeResult::Done;
}

}  // namespace ARCHIVE_DECODER_NAMESPACE

#endif
