/*
 * Replaces full stops so that quoted text cannot end a message's first sentence.
 */
#include "engine/report/message_text.h"

namespace rpe {

QString WithoutFullStops(QString text) { return text.replace(u'.', QChar(0x2024)); }

}  // namespace rpe
