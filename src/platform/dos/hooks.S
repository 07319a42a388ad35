# Interrupt handlers of INSTALL.EXE and the program start that must keep its stack. They find
# the program's data segment in a cell of the code segment, whatever the interrupted code's
# segment registers hold.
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
1:  mov     %ss, %cs:callerSs
    mov     %esp, %cs:callerStack
    mov     %cs:HookDataSegment, %ss
    movl    $HookStack+8184, %esp
    push    %ds
    push    %es
    pushal
    mov     %ds, %si
    mov     %cs:HookDataSegment, %di
    mov     %di, %ds
    mov     %di, %es
    cld
    movzwl  %si, %esi
    pushl   %esi
    movzwl  %dx, %edx
    pushl   %edx
    movzwl  %cx, %ecx
    pushl   %ecx
    movzwl  %bx, %ebx
    pushl   %ebx
    movzwl  %ax, %eax
    pushl   %eax
    calll   HookRequest
    addl    $20, %esp
    mov     %al, %cs:hookAnswer
    popal
    pop     %es
    pop     %ds
    mov     %cs:callerSs, %ss
    mov     %cs:callerStack, %esp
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
