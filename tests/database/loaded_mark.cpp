// A library that leaves a mark when anything loads it: the proof that a value
// made the ODBC driver run code of the caller's choosing.
#include <cstdio>
#include <cstdlib>

__attribute__((constructor)) static void LeaveMark() {
  if (const char* mark = std::getenv("LOADED_MARK"))
    if (std::FILE* file = std::fopen(mark, "w")) std::fclose(file);
}
