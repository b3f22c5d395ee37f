#pragma once
#include <string>
#include <vector>

namespace component {

// The record selection formula, one text per line.
class TRpeSelectionFormula {
 public:
  std::vector<std::string>& Formula() { return formula_; }
  const std::vector<std::string>& Formula() const { return formula_; }
  bool Replace() const { return replace_; }
  void SetReplace(bool value) { replace_ = value; }

 private:
  std::vector<std::string> formula_;
  bool replace_ = true;
};

}  // namespace component
