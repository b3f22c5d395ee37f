#pragma once
#include <string>

// The value of the bracketed parameter KEY[value] in a command line: the
// first occurrence of the key (letters a-z compared without case) directly
// followed by "[", up to the first "]" within the next 255 bytes. Empty when
// the key is missing, its value is empty, or no "]" closes it in time.
std::string ExtractParam(const std::string& commandLine, const std::string& key);
