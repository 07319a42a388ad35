#include "core/installer_screens.h"

#include "core/install_definition.h"
#include "core/installer_state.h"
#include "toolkit/boxes.h"
#include "toolkit/screen.h"
#include "util/text.h"

uint8_t HeaderLength = 0;
uint8_t HeaderRoom = 0;

namespace {

constexpr uint8_t HorizontalLine = 0xC4;

constinit Text HeaderLabel;

}  // namespace

void DrawTitleBar() {
    TitleLine = RepeatChar(80, HorizontalLine);
    Text framed = " ";
    framed.Append(TrimRight(TrimLeft(Definition.ProductTitle)));
    framed.Append(' ');
    const int length = framed.Length();
    const int pos = (79 - length) / 2;
    for (int i = 0; i < length; ++i) {
        TitleLine.Put(pos - 1 + i, framed.At(i));
    }
    WriteAt(TitleLine, Definition.MainColour, 1, 1);
    ShowMessageLine(Definition.FooterLine, Definition.MessageColour);
}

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

void ShowStatus(const Text& text, const Text& label, uint8_t labelAttr) {
    DrawWindow(StatusWindow, false, true);
    WriteInWindow(StatusWindow, text, Definition.StatusColour, 2, 1);
    WriteInWindow(StatusWindow, label, labelAttr, 2, 1);
}
