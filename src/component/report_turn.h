#pragma once
// The per-report settings of a subreport, and one report's turn in Execute.
#include <string>

#include "component/trpe.h"

namespace component {

struct TRpe::Subreport {
  explicit Subreport(TRpe& owner) : paramFields(owner) {}
  std::string name;
  int16_t job = 0;
  TRpeConnect connect;
  TRpeSelectionFormula selection;
  TRpeParamFields paramFields;
};

struct TRpe::ReportTurn {
  int16_t job;
  bool main;
  const TRpeConnect& connect;
  const TRpeSelectionFormula& selection;
  TRpeParamFields& paramFields;
};

}  // namespace component
