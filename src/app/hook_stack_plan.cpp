// The plan of the console hook's stack: every record that lies there while no hook is installed
// (its tenants), at the place that its module gives it, with the moments when it is alive. The
// compiler proves here that the tenants alive at the same moment lie apart, and the stack is
// defined as large as the tenant that reaches furthest; the build proves that the hook's own
// deepest path fits in it too. While a child runs with its console captured the stack is the
// hook's: none of the moments below runs a child with the hook.
#include "install/file_proof.h"
#include "install/join_work.h"
#include "install/load_from_source.h"
#include "platform/hook_stack.h"
#include "sysfiles/autoexec_update.h"
#include "sysfiles/files_in_force.h"
#include "sysfiles/record_notes.h"
#include "sysfiles/system_file.h"
#include "toolkit/choice_work.h"
#include "toolkit/field_state.h"

namespace {

// The moments when tenants are alive, one bit each; no two of them come at once.
enum Moment : uint16_t {
    EditingField = 1 << 0,          // a field is edited (only the target directory's is)
    ProvingCopiedFile = 1 << 1,     // a copied file is read back
    JoiningSplitFile = 1 << 2,      // a split file's parts are gathered, joined and proved
    FindingAutoexecBat = 1 << 3,    // CONFIG.SYS is read for the batch file its SHELL line names
    RewritingConfigSys = 1 << 4,    // CONFIG.SYS is copied into its new text
    RewritingAutoexecBat = 1 << 5,  // AUTOEXEC.BAT is copied into its new text
    Choosing = 1 << 6,              // a choice bar waits for its answer (a Yes/No question)
    // The uninstaller checks its record or a file it would remove. It takes the lines out of a
    // system file in the system-file updates' record, at the moments of their rewriting.
    CheckingForRemoval = 1 << 7,
    CheckingEarlierRecord = 1 << 8,  // the target's record is read for its id and its CRC-32
    WritingRecord = 1 << 9,          // the record of the installation is written
};

struct Tenant {
    unsigned place;
    unsigned size;
    unsigned alignment;
    uint16_t alive;  // moments

    template <typename Record>
    constexpr Tenant(platform::HookStackPlace<Record> at, uint16_t moments)
        : place(at.offset), size(sizeof(Record)), alignment(alignof(Record)), alive(moments) {}
    constexpr unsigned End() const { return place + size; }
};

constexpr Tenant Tenants[] = {
    {field::EditedFieldPlace, EditingField},
    {ChoiceWorkPlace, Choosing},
    {CopiedFileProofPlace, ProvingCopiedFile | CheckingForRemoval | CheckingEarlierRecord},
    {JoinWorkPlace, JoiningSplitFile},
    {ShellLineSearchPlace, FindingAutoexecBat},
    {SystemFileUpdatePlace, RewritingConfigSys | RewritingAutoexecBat},
    // The AUTOEXEC.BAT update keeps its notes, the path of the file among them, while it finds
    // the file, asks whether to update it and rewrites it.
    {AutoexecUpdatePlace, FindingAutoexecBat | Choosing | RewritingAutoexecBat},
    {RecordWritingPlace, WritingRecord},
    // The updates note what they leave of the product, from the check of the earlier record to
    // the writing of the new one.
    {RecordNotesPlace,
     FindingAutoexecBat | RewritingConfigSys | RewritingAutoexecBat | Choosing | WritingRecord},
    // The earlier record is read through for each line an update looks at, and copied into the
    // new one.
    {EarlierRecordPlace,
     CheckingEarlierRecord | RewritingConfigSys | RewritingAutoexecBat | WritingRecord},
};

constexpr bool AliveTogetherLieApart() {
    for (const Tenant& a : Tenants) {
        for (const Tenant& b : Tenants) {
            if (&a != &b && (a.alive & b.alive) != 0 && a.place < b.End() && b.place < a.End()) {
                return false;
            }
        }
    }
    return true;
}
static_assert(AliveTogetherLieApart(), "tenants alive at the same moment overlap");

// The stack is aligned to 4 bytes, and so is its top, where the hook's stack pointer starts.
constexpr bool PlacedAligned() {
    for (const Tenant& tenant : Tenants) {
        if (tenant.alignment > 4 || tenant.place % tenant.alignment != 0) {
            return false;
        }
    }
    return true;
}
static_assert(PlacedAligned(), "a tenant lies where its record cannot");

constexpr unsigned StackSize() {
    unsigned furthest = 0;
    for (const Tenant& tenant : Tenants) {
        furthest = tenant.End() > furthest ? tenant.End() : furthest;
    }
    return (furthest + 3) / 4 * 4;
}

}  // namespace

alignas(4) uint8_t HookStack[StackSize()];
