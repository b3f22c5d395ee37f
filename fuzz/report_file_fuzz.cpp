// The report file reader over any bytes: a report is read, or refused with
// the engine's error for a bad report file; nothing else may happen.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "engine/report/engine_error.h"
#include "engine/report/report_reader.h"
#include "rpe.h"
#include "fuzz_failure.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray json(reinterpret_cast<const char*>(data), qsizetype(size));
  try {
    const auto report = rpe::ParseReport(json, QStringLiteral("/fuzz/report.json"));
    if (!report) FuzzFailure("no report and no error", json.toStdString());
  } catch (const rpe::EngineError& error) {
    if (error.code() != RPE_ERR_BAD_REPORT_FILE || error.text().isEmpty())
      FuzzFailure("refused with another error", json.toStdString() + "\n" + error.text().toStdString());
  }
  return 0;
}
