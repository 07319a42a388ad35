#include "toolkit/cursor.h"

#include "platform/video.h"

constinit CursorStateRecord CursorState;

void CursorControl(uint8_t operation, CursorRecord& cursor) {
    if (operation == CursorSetShape) {
        platform::VideoSetCursorShape(cursor.startLine, cursor.endLine);
    } else if (operation == CursorRead) {
        uint8_t row = 0;
        uint8_t column = 0;
        platform::VideoGetCursor(&cursor.startLine, &cursor.endLine, &row, &column);
        cursor.row = static_cast<uint8_t>(row + 1);
        cursor.column = static_cast<uint8_t>(column + 1);
    }
}

void ToggleInsertMode(CursorRecord& cursor) {
    CursorState.InsertMode = !CursorState.InsertMode;
    const CursorRecord& shape =
        CursorState.InsertMode ? CursorState.InsertCursor : CursorState.NormalCursor;
    cursor.startLine = shape.startLine;
    cursor.endLine = shape.endLine;
    CursorControl(CursorSetShape, cursor);
}
