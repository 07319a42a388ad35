# TIMERUN.EXE's interrupt hooks. INT 15h AH=86h (the BIOS wait) is timed from its start to its
# end: the C++ handlers run on the program's own stack before the wait is passed on and after it
# returns, and the wait's flags go back to the caller. INT 2Fh AX=1680h (a program idling for
# the user) is shown to a C++ handler and passed on.
#include "platform/dos/private_stack.inc"
    .code16
    .text
    .globl TimerDataSegment, PreviousInt15, PreviousInt2F
TimerDataSegment:   .word 0
PreviousInt15:      .long 0
PreviousInt2F:      .long 0
busy:               .byte 0
savedSs:            .word 0
savedEsp:           .long 0

.macro ON_OWN_STACK handler
    ENTER_PRIVATE_STACK TimerDataSegment, TimerStack+2040, savedSs, savedEsp
    CALL_REQUEST_HANDLER \handler
    LEAVE_PRIVATE_STACK savedSs, savedEsp
.endm

    .globl Int15Hook
Int15Hook:
    cmpb    $0x86, %ah
    jne     1f
    cmpb    $0, %cs:busy
    jne     1f
    movb    $1, %cs:busy
    ON_OWN_STACK PauseBegins
    pushfw
    lcallw  *%cs:PreviousInt15
    pushfw
    ON_OWN_STACK PauseEnds
    popfw
    movb    $0, %cs:busy
    lretw   $2
1:  ljmpw   *%cs:PreviousInt15

    .globl Int2FHook
Int2FHook:
    cmpw    $0x1680, %ax
    jne     1f
    cmpb    $0, %cs:busy
    jne     1f
    movb    $1, %cs:busy
    ON_OWN_STACK Idles
    movb    $0, %cs:busy
1:  ljmpw   *%cs:PreviousInt2F
