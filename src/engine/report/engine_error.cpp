/*
 * Gives a cancelled run its own error code and text.
 */
#include "engine/report/engine_error.h"

#include "rpe.h"

namespace rpe {

void FailCancelled() { Fail(RPE_ERR_CANCELLED, QStringLiteral("Report run cancelled by the user")); }

}  // namespace rpe
