#pragma once
#include <cstddef>

#include "platform/version_block.h"

namespace platform {

// Fills `info` from the bytes of a version block. GetFileVersionInfo when the
// magic is wrong or a text runs past the end, VerQueryValue when the block
// has no translation entry, None when it was read.
VersionStep ParseVersionBlock(const char* bytes, std::size_t size, VersionInfo& info);

}  // namespace platform
