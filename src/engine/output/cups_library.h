#pragma once
// CUPS, loaded when a report goes to a printer: it brings a long chain of
// libraries (TLS, Kerberos, mDNS) that a run to an HTML file does without,
// and that would lengthen every start.
#include <cups/cups.h>

namespace rpe {

struct CupsLibrary {
  decltype(&cupsGetNamedDest) getNamedDest;
  decltype(&cupsGetOption) getOption;
  decltype(&cupsFreeDests) freeDests;
  decltype(&cupsLastError) lastError;
};

// nullptr where CUPS cannot be loaded.
const CupsLibrary* Cups();

}  // namespace rpe
