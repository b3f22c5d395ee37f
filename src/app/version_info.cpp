// The program's version block, read from the file like any library's.
#include "platform/version_block.h"

// The entries follow one another without commas because they form one macro argument; a comma
// between them would split it. FileVersion and ProductVersion hold the same number in separate
// entries, so changing one leaves the other as it was.
PLATFORM_VERSION_BLOCK(
    PLATFORM_VERSION_ENTRY("Translation", "040704E4")
    PLATFORM_VERSION_ENTRY("FileVersion", "1.6.0.0")
    PLATFORM_VERSION_ENTRY("ProductVersion", "1.6.0.0")
    PLATFORM_VERSION_ENTRY("FileDescription", "Interface to the Report Print Engine for Java Applications")
    PLATFORM_VERSION_ENTRY("CompanyName", "Report developers")
    PLATFORM_VERSION_ENTRY("LegalCopyright", "Copyright 2026 Report developers")
    PLATFORM_VERSION_ENTRY("Comments", "Runs one report from its command line and ends by itself")
    PLATFORM_VERSION_ENTRY("InternalName", "")
    PLATFORM_VERSION_ENTRY("OriginalFilename", "")
    PLATFORM_VERSION_ENTRY("ProductName", ""))
