#include "install/load_from_source.h"

#include "core/install_definition.h"
#include "core/main_flow.h"
#include "install/disk_prompts.h"
#include "install/installation_run.h"
#include "platform/console.h"
#include "runner/command_interpreter.h"
#include "toolkit/screen.h"
#include "util/path.h"
#include "util/text.h"

uint8_t HeaderLength = 0;
uint8_t HeaderRoom = 0;

namespace {

constinit Text HeaderLabel;

}  // namespace

void DrawInstallHeader() {
    HeaderLabel = "Installing ";
    HeaderLabel.Append(TrimRight(TrimLeft(Definition.ProductTitle)));
    HeaderLabel.Append(" from ");
    HeaderLabel.Append(SourceDrive);
    HeaderLabel.Append(": to ");
    HeaderLength = static_cast<uint8_t>(HeaderLabel.Length());
    HeaderRoom = static_cast<uint8_t>(77 - HeaderLength);
    if (HeaderRoom > 40) {
        HeaderRoom = 40;
    }
    WriteAt(HeaderLabel, Definition.MainColour, 2, 3);
    WriteAt(SubText(TargetDirectory, 0, HeaderRoom), Definition.HighlightColour,
            static_cast<uint8_t>(HeaderLength + 3), 3);
}

void ChangeToEntryDirectory(int n) {
    SetSubdirPath(n);
    Text directory = TargetDirectory;
    directory.Append(SubdirPath);
    ChangeToDirectory(StripBlanks(directory));
}

void LoadFromSource(int n) {
    const Text name = StripBlanks(Definition.File(n).FileName);
    Text status = " Loading ";
    status.Append(name);
    status.Append(" from drive ");
    status.Append(SourceDrive);
    status.Append("   ...");
    ShowStatus(status, " Loading ", static_cast<uint8_t>(Definition.StatusColour | 0x80));
    platform::ConsoleGotoXY(1, 1);
    ChangeToEntryDirectory(n);
    Text source = SourceDrive;
    source.Append(":\\");
    source.Append(name);
    if (!FileExists(source)) {
        DiskSwapPrompt(n);
    }
    Text command = "/C copy ";
    command.Append(source);
    command.Append(" > Nul");
    RunCommand(command);
}
