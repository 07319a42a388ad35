# Interrupt handlers of INSTALL.EXE and the program start that must keep its stack. They find
# the program's data segment in a cell of the code segment, whatever the interrupted code's
# segment registers hold.
#include "platform/dos/private_stack.inc"
    .code16
    .text

    .globl HookDataSegment, PreviousConsoleVector
HookDataSegment:        .word 0
PreviousConsoleVector:  .long 0
callerStack:            .long 0
callerSs:               .word 0
hookAnswer:             .byte 0

# INT 21h while a child runs: functions 02h, 08h, 09h and 40h on handle 1 are drawn into the
# capture line; everything else goes to DOS untouched.
    .globl ConsoleHook
ConsoleHook:
    cmpb    $0x02, %ah
    je      1f
    cmpb    $0x08, %ah
    je      1f
    cmpb    $0x09, %ah
    je      1f
    cmpb    $0x40, %ah
    jne     2f
    cmpw    $1, %bx
    je      1f
2:  ljmpw   *%cs:PreviousConsoleVector
1:  ENTER_PRIVATE_STACK HookDataSegment, (HookStackTop-8), callerSs, callerStack
    CALL_REQUEST_HANDLER HookRequest
    mov     %al, %cs:hookAnswer
    LEAVE_PRIVATE_STACK callerSs, callerStack
    cmpb    $0x08, %ah
    jne     3f
    movb    %cs:hookAnswer, %al
    xorb    %ah, %ah
3:  push    %bp
    mov     %sp, %bp
    andw    $0xFFFE, 6(%bp)
    pop     %bp
    iretw

# INT 1Bh: Ctrl+Break is noted; the console ends the program at its next read or write.
    .globl BreakHandler
BreakHandler:
    push    %ds
    mov     %cs:HookDataSegment, %ds
    movb    $1, BreakPending
    pop     %ds
    iretw

# INT 23h: DOS's Ctrl+C goes by unnoticed; Ctrl+Break is handled above.
    .globl ControlCHandler
ControlCHandler:
    iretw

# INT 24h: a critical error never asks the user. Its code is noted and DOS told to fail the call.
    .globl CriticalErrorHandler
CriticalErrorHandler:
    push    %ds
    mov     %cs:HookDataSegment, %ds
    push    %ax
    mov     %di, %ax
    movb    %al, CriticalErrorCode
    movb    $1, CriticalErrorSeen
    pop     %ax
    pop     %ds
    movb    $3, %al
    iretw

# The BIOS start-up entry.
    .globl JumpToBiosStart
JumpToBiosStart:
    ljmpw   $0xFFFF, $0x0000
