// A library that the "unloadable" fake needs but that is never on the search
// path, so that loading that fake fails although its version block is read.
extern "C" int FakeRpeMissingLibrary() { return 0; }
