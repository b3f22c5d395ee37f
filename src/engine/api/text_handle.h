#pragma once
#include <QString>
#include <cstdint>

#include "rpe.h"

namespace rpe {

// A text leaving the engine: kept until RpeGetHandleString copies it out;
// `length` counts the terminating zero byte.
RpeTextHandle NewTextHandle(const QString& text, int16_t* length);
// Copies at most length - 1 bytes and the zero byte, then releases the
// handle; false for a handle that is not (or no longer) the engine's.
bool TakeTextHandle(RpeTextHandle handle, char* buffer, int16_t length);

}  // namespace rpe
