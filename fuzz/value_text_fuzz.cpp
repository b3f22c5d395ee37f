// The component's readers of parameter value texts, for each field type:
// any text is read or refused, and what is read writes back as a text that
// reads as the same value again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "component/value_text.h"
#include "fuzz_failure.h"

using component::TRpParamFieldType;
using namespace component::detail;

// The first byte chooses the field type, the rest is the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const auto type = static_cast<TRpParamFieldType>(data[0] % 7);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto value = ReadValueText(text, type);
  if (!value) {
    if (*OwnErrorText(RefusedValueError(type)) == '\0') FuzzFailure("a refused text without an error", text);
    return 0;
  }
  const std::string written = ValueText(*value, type);
  const auto again = ReadValueText(written, type);
  const std::string details = "type " + std::to_string(type) + "\ntext: " + text + "\nwritten: " + written;
  if (!again) FuzzFailure("the text of a value read does not read back", details);
  if (ValueText(*again, type) != written) FuzzFailure("the text of a value read reads back as another value", details);
  return 0;
}
