#include "core/installer_screens.h"

#include "core/install_definition.h"
#include "core/installer_state.h"
#include "core/installer_texts.h"
#include "core/macros.h"
#include "toolkit/boxes.h"
#include "toolkit/edit_field.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen.h"
#include "toolkit/tones.h"
#include "util/text.h"

constinit ScreenStateRecord ScreenState;

namespace {

constexpr uint8_t HorizontalLine = 0xC4;

}  // namespace

void AcknowledgeMessage(TextId message, uint8_t beep) {
    if (message != TextId::None) {
        ShowMessageLine(Filled(message), Definition.MessageColour);
    }
    // Before the tone: a key pressed while it sounds is the answer.
    FlushKeys();
    Beep(beep);
    GetKey();
    ShowMessageLine(Definition.FooterLine, Definition.MessageColour);
}

void DrawTitleBar() {
    CoreState.TitleLine.Clear();
    AppendRepeated(CoreState.TitleLine, 80, HorizontalLine);
    Text framed = " ";
    AppendTrimmed(framed, Definition.ProductTitle);
    framed.Append(' ');
    const int length = framed.Length();
    const int pos = (79 - length) / 2;
    for (int i = 0; i < length; ++i) {
        CoreState.TitleLine.Put(pos - 1 + i, framed.At(i));
    }
    WriteAt(CoreState.TitleLine, Definition.MainColour, 1, 1);
    ShowMessageLine(Definition.FooterLine, Definition.MessageColour);
}

void DrawInstallHeader() {
    // Kept beside the function, as the label's own: nothing else reads it.
    static constinit Text label;
    {
        Text title;
        AppendTrimmed(title, Definition.ProductTitle);
        label = Filled(TextId::Installing, title, CoreState.SourceDrive);
    }
    ScreenState.HeaderLength = static_cast<uint8_t>(label.Length());
    ScreenState.HeaderRoom = static_cast<uint8_t>(77 - ScreenState.HeaderLength);
    if (ScreenState.HeaderRoom > 40) {
        ScreenState.HeaderRoom = 40;
    }
    WriteAt(label, Definition.MainColour, 2, 3);
    ShowTarget();
}

void ShowTarget() {
    ShowField(static_cast<uint8_t>(ScreenState.HeaderLength + 3), 3, Definition.HighlightColour,
              ScreenState.HeaderRoom, CoreState.TargetDirectory);
}

void ShowStatus(Text& text, uint8_t labelAttr) {
    const int labelEnd = text.Find(TextBlinkEnd);  // none: nothing blinks
    text.DeleteAt(labelEnd);
    DrawWindow(ScreenState.StatusWindow);
    WriteInWindow(ScreenState.StatusWindow, text, Definition.StatusColour, 2, 1);
    WriteInWindow(ScreenState.StatusWindow, SubText(text, 0, labelEnd), labelAttr, 2, 1);
}

uint8_t ShowMessageBox(const MessageLines& lines, uint8_t list) {
    const uint8_t count = CountUsed(list);
    if (count > 0) {
        DrawBox(Definition.BoxColour, 9, 7, 64, static_cast<uint8_t>(count + 2), true, true);
        for (int i = 1; i <= count; ++i) {
            Text line = lines.Line(i);
            ExpandMacros(line);
            WriteAt(line, Definition.BoxColour, 11, static_cast<uint8_t>(7 + i));
        }
    }
    return count;
}
