/*
 * Starts the process-wide memories at the defaults of a new SplitSettings.
 */
#include "plan/SplitSettings.h"

namespace tessaron {

SplitMode s_nLastMode = BySize;
SizeUnit s_nLastUnit = Megabytes;

}  // namespace tessaron
