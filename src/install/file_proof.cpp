#include "install/file_proof.h"

#include "core/installer_texts.h"
#include "install/run_state.h"
#include "platform/dos_files.h"
#include "toolkit/dialogs.h"
#include "util/dos_call.h"
#include "util/number_text.h"
#include "util/text.h"

bool ReadFileCrc(const Text& name, ProofWork& work, uint32_t& size, uint32_t& crc) {
    uint16_t handle = 0;
    if (platform::DosOpen(DosPath(name).text, platform::OpenRead, &handle) != platform::DosOk) {
        return false;
    }
    archive::MakeCrc32Table(work.table);
    size = 0;
    crc = 0;
    uint16_t got = 0;
    platform::DosError error;
    do {
        error = platform::DosRead(handle, work.block, sizeof work.block, &got);
        crc = archive::UpdateCrc32(work.table, crc, work.block, got);
        size += got;
    } while (error == platform::DosOk && got == sizeof work.block);
    return platform::DosClose(handle) == platform::DosOk && error == platform::DosOk;
}

bool ProvedOnTarget(const Text& name, const LayoutRecord* record, uint8_t fromDisk,
                    const char* area, ProofWork& work) {
    if (record == nullptr) {
        return true;
    }
    uint32_t size = 0;
    uint32_t crc = 0;
    if (ReadFileCrc(name, work, size, crc) && size == LayoutSize(*record) &&
        crc == LayoutCrc(*record)) {
        return true;
    }
    static_cast<void>(platform::DosDelete(DosPath(name).text));
    ErrorBox(
        Filled(TextId::Damaged, name, IntToText(record->disk != 0 ? record->disk : fromDisk, 1)),
        area);
    RunState.InstallFailed = true;
    return false;
}
