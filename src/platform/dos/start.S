# Start-up of our DOS programs. The loader gives CS the code segment and SS the data segment (the
# header's SS); the data, the strings, the heapless bss and the stack all live in SS, so DS and
# ES are made the same. ES holds the program segment prefix at entry, SP the top of the stack,
# the end of the memory the program needs.
    .code16gcc
    .section .text.startup, "ax"
    .globl _start
_start:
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

    .data
    .globl ProgramSegmentPrefix, StackTop
    .balign 2
ProgramSegmentPrefix:
    .word 0
StackTop:
    .word 0
