// Jobs, sections and subreports, saved data, log-on and record selection.
#include <QString>

#include "engine/api/api_call.h"
#include "engine/api/text_handle.h"
#include "engine/job/parameter_value.h"
#include "engine/report/report_reader.h"

using namespace rpe;

namespace {

// A null pointer gives a null QString, so callers may pass their C strings on unchecked; other
// text is read as UTF-8.
QString TextArgument(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

}  // namespace

RpeJob RpeOpenPrintJob(const char* reportFilePath) {
  // No job exists yet, so a failure is recorded under job 0, where the caller has to look for it
  // after getting 0 back.
  return Guarded(0, RpeJob(0), [reportFilePath] {
    return JobTable::instance().open(ReadReportFile(TextArgument(reportFilePath)));
  });
}

RpeBool RpeClosePrintJob(RpeJob job) {
  return Guarded(job, RpeBool(0), [job] {
    JobTable::instance().close(job);
    return RpeBool(1);
  });
}

int16_t RpeGetNSections(RpeJob job) {
  // Failure is -1 because 0 is a possible count.
  return Guarded(job, int16_t(-1), [job] { return JobOf(job).sectionCount(); });
}

int16_t RpeGetNSubreportsInSection(RpeJob job, int16_t sectionN) {
  return Guarded(job, int16_t(-1), [job, sectionN] { return JobOf(job).subreportCount(sectionN); });
}

uint32_t RpeGetNthSubreportInSection(RpeJob job, int16_t sectionN, int16_t subreportN) {
  return Guarded(job, uint32_t(0),
                 [job, sectionN, subreportN] { return JobOf(job).subreportHandle(sectionN, subreportN); });
}

RpeBool RpeGetSubreportInfo(RpeJob job, uint32_t subreportHandle, RpeSubreportInfo* info) {
  return Guarded(job, RpeBool(0), [job, subreportHandle, info] {
    Required(info, "Subreport record");
    // The handle is resolved before the caller's record is reset, so an unknown handle that raises
    // an error leaves the record as it was.
    const SubreportDefinition& sub = JobOf(job).subreportOf(subreportHandle);
    *info = RpeSubreportInfo{};
    info->structSize = sizeof *info;
    CopyText(sub.name, info->name, sizeof info->name);
    // Tells only whether a link exists: the result is 0 or 1.
    info->nLinks = sub.link ? 1 : 0;
    return RpeBool(1);
  });
}

RpeJob RpeOpenSubreport(RpeJob parentJob, const char* subreportName) {
  // The parent is the guarded job, so a subreport that cannot be opened leaves its error on the
  // parent, not on job 0, as long as the parent is open.
  return Guarded(parentJob, RpeJob(0), [parentJob, subreportName] {
    return JobTable::instance().openSubreport(parentJob, TextArgument(subreportName));
  });
}

RpeBool RpeDiscardSavedData(RpeJob job) {
  return Guarded(job, RpeBool(0), [job] {
    JobOf(job).discardSavedData();
    return RpeBool(1);
  });
}

int16_t RpeGetNTables(RpeJob job) {
  return Guarded(job, int16_t(-1), [job] { return JobOf(job).tableCount(); });
}

RpeBool RpeSetNthTableLogOnInfo(RpeJob job, int16_t tableN, const RpeLogOnInfo* logOn,
                                RpeBool propagateAcrossTables) {
  return Guarded(job, RpeBool(0), [=] {
    const RpeLogOnInfo& record = Required(logOn, "Log-on record");
    // Each text is read with the size of its fixed array as the bound. The four texts travel as
    // one LogOn, so a call replaces them together, and any nonzero propagate flag counts as true.
    JobOf(job).setLogOn(tableN,
                        LogOn{FieldText(record.ServerName, sizeof record.ServerName),
                              FieldText(record.DatabaseName, sizeof record.DatabaseName),
                              FieldText(record.UserID, sizeof record.UserID),
                              FieldText(record.Password, sizeof record.Password)},
                        propagateAcrossTables != 0);
    return RpeBool(1);
  });
}

RpeBool RpeGetSelectionFormula(RpeJob job, RpeTextHandle* text, int16_t* length) {
  return Guarded(job, RpeBool(0), [=] {
    // Checked before the handle is created, so no handle is made that could not be given back to
    // the caller.
    Required(text, "Text handle");
    *text = NewTextHandle(JobOf(job).selectionFormula(), length);
    return RpeBool(1);
  });
}

RpeBool RpeSetSelectionFormula(RpeJob job, const char* formula) {
  return Guarded(job, RpeBool(0), [=] {
    // A null formula arrives at the job as an empty text.
    JobOf(job).setSelectionFormula(TextArgument(formula));
    return RpeBool(1);
  });
}

RpeBool RpeCheckSelectionFormula(RpeJob job) {
  return Guarded(job, RpeBool(0), [job] {
    // The check has no result of its own: a formula is reported as bad by an exception, which
    // Guarded turns into 0 and an error on the job. Returning normally means 1.
    JobOf(job).checkSelectionFormula();
    return RpeBool(1);
  });
}
