# The test driver's interrupt hooks: each switches to the driver's own stack and data segment,
# lets its C++ handler look at the request, and passes the request on unchanged. While a
# handler runs (it may call DOS and the BIOS itself), the hooks pass everything straight on.
#include "platform/dos/private_stack.inc"
    .code16
    .text
    .globl DriverDataSegment, PreviousInt10, PreviousInt16, PreviousInt2F, PreviousInt15
    .globl PreviousInt21
DriverDataSegment:  .word 0
PreviousInt10:      .long 0
PreviousInt16:      .long 0
PreviousInt2F:      .long 0
PreviousInt15:      .long 0
PreviousInt21:      .long 0
busy:               .byte 0
savedSs:            .word 0
savedEsp:           .long 0

.macro HOOK name, handler, previous
    .globl \name
\name:
    cmpb    $0, %cs:busy
    jne     1f
    movb    $1, %cs:busy
    ENTER_PRIVATE_STACK DriverDataSegment, DriverStack+8184, savedSs, savedEsp
    CALL_REQUEST_HANDLER \handler
    LEAVE_PRIVATE_STACK savedSs, savedEsp
    movb    $0, %cs:busy
1:  ljmpw   *%cs:\previous
.endm

    HOOK Int10Hook, OnInt10, PreviousInt10
    HOOK Int16Hook, OnInt16, PreviousInt16
    HOOK Int2FHook, OnInt2F, PreviousInt2F
# INT 15h: the caller's ES:SI is noted first. It names the descriptor table by which a BIOS whose
# wait (function 86h) runs on into the block move of function 87h, as DOSBox 0.74 does, copies.
    .globl Int15Hook, PauseTable
PauseTable:         .long 0
Int15Hook:
    mov     %si, %cs:PauseTable
    mov     %es, %cs:PauseTable+2
    HOOK Int15Request, OnInt15, PreviousInt15
# INT 21h: with BootDrive set, the boot drive call (AX=3305h) answers with it in DL (DOSBox's
# own answer is always C); with FreeDosVersion set, the version call (AH=30h) answers with
# FreeDOS's OEM number in BH, the rest of the answer being DOSBox's own.
    .globl Int21Hook, FreeDosVersion, BootDrive
FreeDosVersion:     .word 0
BootDrive:          .word 0
Int21Hook:
    cmpw    $0x3305, %ax
    jne     1f
    cmpw    $0, %cs:BootDrive
    je      1f
    movb    %cs:BootDrive, %dl
    iretw
1:  cmpw    $0, %cs:FreeDosVersion
    je      Int21Request
    cmpb    $0x30, %ah
    jne     Int21Request
    pushfw
    lcallw  *%cs:PreviousInt21
    movb    $0xFD, %bh
    iretw
    HOOK Int21Request, OnInt21, PreviousInt21

# INT 33h: the mouse driver is the driver's own, so that the key script moves and clicks it.
# The C++ handler leaves the registers to return in MouseResult. It may write a screen through
# DOS, so the other hooks stand aside meanwhile: they share the driver's stack.
m_ss:   .word 0
m_esp:  .long 0
    .globl Int33Hook
Int33Hook:
    movb    $1, %cs:busy
    mov     %ss, %cs:m_ss
    mov     %esp, %cs:m_esp
    mov     %cs:DriverDataSegment, %ss
    movl    $DriverStack+8184, %esp
    push    %ds
    push    %es
    pushl   %esi
    pushl   %edi
    pushl   %ebp
    mov     %cs:DriverDataSegment, %si
    mov     %si, %ds
    mov     %si, %es
    cld
    movzwl  %dx, %edx
    pushl   %edx
    movzwl  %cx, %ecx
    pushl   %ecx
    movzwl  %bx, %ebx
    pushl   %ebx
    movzwl  %ax, %eax
    pushl   %eax
    calll   OnInt33
    addl    $16, %esp
    mov     MouseResult, %ax
    mov     MouseResult+2, %bx
    mov     MouseResult+4, %cx
    mov     MouseResult+6, %dx
    popl    %ebp
    popl    %edi
    popl    %esi
    pop     %es
    pop     %ds
    mov     %cs:m_ss, %ss
    mov     %cs:m_esp, %esp
    movb    $0, %cs:busy
    iretw
