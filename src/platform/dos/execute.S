# DOS function 4B00h keeping this program's stack, which older DOS versions lose.
# uint16_t ExecuteProgram(uint16_t path, uint16_t block): 0, or the DOS error.
    .code16
    .text
execSs:     .word 0
execEsp:    .long 0

    .globl ExecuteProgram
ExecuteProgram:
    pushal
    push    %ds
    push    %es
    mov     %ss, %cs:execSs
    mov     %esp, %cs:execEsp
    mov     40(%esp), %dx
    mov     44(%esp), %bx
    mov     $0x4B00, %ax
    int     $0x21
    cli
    mov     %cs:execSs, %ss
    mov     %cs:execEsp, %esp
    sti
    jc      4f
    xor     %ax, %ax
4:  pop     %es
    pop     %ds
    mov     %ax, 28(%esp)
    popal
    movzwl  %ax, %eax
    retl

