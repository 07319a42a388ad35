#include "archive_stub.h"

#include <cstring>

#include "archive/archive_program.h"

std::vector<unsigned char> ArchiveStub() {
    std::vector<unsigned char> stub(64, 0);
    stub[0] = 'M';
    stub[1] = 'Z';
    stub[2] = 64;  // the bytes of the last (and only) page
    stub[4] = 1;   // one page
    std::memcpy(stub.data() + 32, archive::ProgramMark, sizeof archive::ProgramMark);
    return stub;
}
