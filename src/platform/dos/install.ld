/* INSTALL.EXE: the code in its own segment from offset 0, then the data segment (strings,
   initialised data with the install definition and, last, the layout block, bss) from offset 0
   of its own; mkexe puts the stack behind the bss. */
OUTPUT_FORMAT("elf32-i386")
ENTRY(_start)
SECTIONS
{
    .text 0 : AT(0)
    {
        *(.text.startup)
        *(.text .text.*)
    }
    __data_load = ALIGN(LOADADDR(.text) + SIZEOF(.text), 16);
    .data 0 : AT(__data_load)
    {
        *(.rodata .rodata.*)
        *(.data .data.*)
        *(.layout)
        . = ALIGN(16);
    }
    __data_size = SIZEOF(.data);
    .bss (NOLOAD) :
    {
        __bss_start = .;
        /* The console hook's stack, which the program sizes (a section of its own, as each
           variable has), and its top for the hook. */
        *(.bss.HookStack)
        HookStackTop = .;
        *(.bss .bss.* COMMON)
        . = ALIGN(16);
        __bss_end = .;
    }
    /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.init_array*) *(.ctors*) }
}
