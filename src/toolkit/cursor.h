// The text cursor's shape and position, and the insert mode whose shape it shows.
#pragma once

#include <cstdint>

struct CursorRecord {
    uint8_t startLine;
    uint8_t endLine;
    uint8_t row;
    uint8_t column;
};
static_assert(sizeof(CursorRecord) == 4);

struct CursorStateRecord {
    // Filled in at start-up from the cursor the program found.
    CursorRecord StartCursor = {};
    CursorRecord NormalCursor = {};  // overtype mode
    CursorRecord InsertCursor = {};  // insert mode: a block from the top of the cell
    CursorRecord HiddenCursor = {};  // start line with bits 4 and 5 set: no cursor shows
    bool InsertMode = false;
};
extern constinit CursorStateRecord CursorState;

constexpr uint8_t CursorSetShape = 1;
constexpr uint8_t CursorRead = 3;
// Operation 1 sets the shape from the record's lines; operation 3 reads shape and position.
void CursorControl(uint8_t operation, CursorRecord& cursor);
// Flips InsertMode and sets its shape; the record receives the lines, its position stays.
void ToggleInsertMode(CursorRecord& cursor);
