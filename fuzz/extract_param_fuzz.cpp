// The bracketed-parameter lookup over any command line: the value is always
// the text between the first KEY[ and a "]" at most 254 bytes on.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/extract_param.h"
#include "fuzz_failure.h"

namespace {

const char* const kKeys[] = {"where",  "Report",   "datasource", "User",          "Password",   "Parm1",
                             "Parm10", "Output",   "FileName",   "PrintSetupBtn", "WindowState"};

std::string Folded(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

void Check(const std::string& line, const std::string& key) {
  const std::string value = ExtractParam(line, key);
  const std::string details = "key: " + key + "\nline: " + line + "\nvalue: " + value;
  if (value != ExtractParam(line, Folded(key))) FuzzFailure("the key's case changes the value", details);
  if (value.size() > 254) FuzzFailure("value longer than 254 bytes", details);
  if (value.find(']') != std::string::npos) FuzzFailure("value holds ]", details);
  if (value.empty()) return;
  const std::size_t at = Folded(line).find(Folded(key) + "[");
  if (at == std::string::npos) FuzzFailure("value for a key that is not there", details);
  const std::size_t start = at + key.size() + 1;
  if (line.compare(start, value.size(), value) != 0 || line.size() <= start + value.size() ||
      line[start + value.size()] != ']')
    FuzzFailure("value is not the text between the key's first [ and the next ]", details);
}

}  // namespace

// The input is a command line; when its first line is short, that line is
// also looked up as a key in the rest.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  for (const char* key : kKeys) Check(input, key);
  const std::size_t newline = input.find('\n');
  if (newline != std::string::npos && newline <= 32) Check(input.substr(newline + 1), input.substr(0, newline));
  return 0;
}
