# Start-up of our DOS programs. The loader gives CS the code segment and SS the data segment (the
# header's SS); the data, the strings, the heapless bss and the stack all live in SS, so DS and
# ES are made the same. ES holds the program segment prefix at entry, SP the top of the stack,
# the end of the memory the program needs.
#
# Up to MachineChecked the code is 8086 code (the build proves it): it tells an 8086, 80186 or
# 80286 and a DOS older than 3.0 with one line and an exit code of its own instead of crashing on
# the first 386 instruction. DOS 3.0 is the floor because the programs call the multiplex
# interrupt (INT 2Fh) and find their own file through the name DOS 3.0 puts behind the
# environment.
    .code16
    .section .text.startup, "ax"
    .globl _start, MachineChecked
_start:
    # FLAGS bits 12-15 are always set on an 8086 or 80186 and always clear on an 80286 in real
    # mode; a 386 keeps what is written to them.
    pushfw
    pushfw
    popw    %ax
    andw    $0x0FFF, %ax
    pushw   %ax
    popfw
    pushfw
    popw    %ax
    andw    $0xF000, %ax
    cmpw    $0xF000, %ax
    je      not386
    orw     $0xF000, %ax
    pushw   %ax
    popfw
    pushfw
    popw    %ax
    popfw
    testw   $0xF000, %ax
    jz      not386_flags_restored
    movb    $0x30, %ah
    int     $0x21
    cmpb    $3, %al
    jb      oldDos
    jmp     MachineChecked
not386:
    popfw
not386_flags_restored:
    movw    %ss:NeedsProcessorLine, %dx
    movb    $210, %bl
    jmp     refuse
oldDos:
    movw    %ss:NeedsDosLine, %dx
    movb    $211, %bl
    cmpb    $2, %al
    jb      oldestDos
refuse:
    pushw   %ss
    popw    %ds
    movb    $0x09, %ah
    int     $0x21
    movb    %bl, %al
    movb    $0x4C, %ah
    int     $0x21
# DOS 1 knows neither function 4Ch nor exit codes: it ends a program at the INT 20h that starts
# its program segment prefix, which ES still points to.
oldestDos:
    pushw   %ss
    popw    %ds
    movb    $0x09, %ah
    int     $0x21
    pushw   %es
    xorw    %ax, %ax
    pushw   %ax
    lretw
    .code16gcc
MachineChecked:
    cli
    mov     %es, %dx
    mov     %ss, %ax
    mov     %ax, %ds
    mov     %ax, %es
    movzwl  %sp, %esp
    sti
    cld
    mov     $__bss_start, %di
    mov     $__bss_end, %cx
    sub     %di, %cx
    xor     %al, %al
    rep stosb
    mov     %dx, ProgramSegmentPrefix
    mov     %sp, StackTop
    calll   DosProgramStart
1:  hlt
    jmp     1b

# The two lines, each through a pointer that a program may give of its own (the installer's are
# in its texts block): these English ones are the rest's, and are dropped from a program that
# does. The pointers lie in the data, which SS holds: DS is still the program segment prefix's.
    .section .rodata.needs, "a"
needs386:
    .ascii "This program needs an 80386 or later processor.\r\n$"
needsDos3:
    .ascii "This program needs DOS 3.0 or later.\r\n$"
    .section .data.needs, "aw"
    .weak NeedsProcessorLine, NeedsDosLine
    .balign 2
# Only the offset is read: the installer's are whole pointers.
NeedsProcessorLine:
    .word needs386
NeedsDosLine:
    .word needsDos3

    .data
    .globl ProgramSegmentPrefix, StackTop
    .balign 2
ProgramSegmentPrefix:
    .word 0
StackTop:
    .word 0
