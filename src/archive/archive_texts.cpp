/*
 * Defines the writable texts block that the archive program shares.
 */
#include "archive/archive_texts.h"

namespace archive {

// constinit forces compile-time filling, so the markers and texts need no start-up code.
constinit ArchiveTexts Texts = EnglishArchiveTexts();

}  // namespace archive
