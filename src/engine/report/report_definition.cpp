/*
 * Looks up fields and subreports by going through the lists in order; the first match wins.
 */
#include "engine/report/report_definition.h"

namespace rpe {

int DataPart::fieldIndex(const FieldRef& ref) const {
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].ref == ref) return int(i);
  return -1;
}

// The pointer leads into this definition's own sections, so it holds only while they exist
// unchanged.
const SubreportDefinition* ReportDefinition::subreport(const QString& name) const {
  for (const Section& section : sections)
    for (const SubreportDefinition& sub : section.subreports)
      if (sub.name == name) return &sub;
  return nullptr;
}

}  // namespace rpe
