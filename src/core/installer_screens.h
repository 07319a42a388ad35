// The installer's own screen pieces, drawn by the main flow and the installation steps: the
// title bar, the installation header and the status box.
#pragma once

#include <cstdint>

#include "core/install_definition.h"
#include "core/installer_texts.h"
#include "toolkit/boxes.h"
#include "util/counted_string.h"

struct ScreenStateRecord {
    // The status box of the installation steps and the restart notice, the core's two window
    // records; their colours are set at start-up.
    WindowRecord StatusWindow = {0x00, 16, 6, 50, 3};
    WindowRecord RestartWindow = {0x00, 25, 15, 30, 3};
    // Set by DrawInstallHeader: the header label's length and how many characters of the
    // target directory fit behind it.
    uint8_t HeaderLength = 0;
    uint8_t HeaderRoom = 0;
};
extern constinit ScreenStateRecord ScreenState;

// The message (none for TextId::None) on row 25 with the tone of beep (a kind of Beep,
// BeepNone for none), acknowledged by any key; then the footer line again.
void AcknowledgeMessage(TextId message, uint8_t beep);
// Row 1: the product title centred in a horizontal line; row 25: the footer line.
void DrawTitleBar();
// Row 3: "Installing <title> from <drive>: to " (in the program's texts) and the target
// directory.
void DrawInstallHeader();
// The header's part of the target directory: its first HeaderRoom characters.
void ShowTarget();
// The status box of the installation steps with a status line of the texts block in it: the
// label that ends at its byte 3 (which is taken out) is written again in labelAttr (the status
// colour with the blink bit, as a rule).
void ShowStatus(Text& text, uint8_t labelAttr);
// The used lines of a message list of the definition (list names it to CountUsed), each with
// its macros expanded, in a box below the header; their count, and no box when there are none.
uint8_t ShowMessageBox(const MessageLines& lines, uint8_t list);
