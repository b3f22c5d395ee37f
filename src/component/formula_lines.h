#pragma once
// Line handling of selection formulas.
#include <string>
#include <vector>

namespace component::detail {

// Lines split at CR LF, lone CR and lone LF; a break at the very end starts
// no further line.
std::vector<std::string> SplitLines(const std::string& text);

// Each line followed by CR LF: the form in which two formulas are compared.
std::string LinesEachEnded(const std::vector<std::string>& lines);

// The lines joined by CR LF, with no break after the last: the form sent.
std::string LinesJoined(const std::vector<std::string>& lines);

}  // namespace component::detail
