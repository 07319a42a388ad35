#include "sysfiles/system_offers.h"

// The system-file updates and the restart are not built yet: each offer leaves the user's
// files and machine as they are, and the main flow goes on to its closing question.
void OfferConfigUpdate() {}
void OfferAutoexecUpdate() {}
void OfferRestart() {}
