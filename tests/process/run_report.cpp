/*
 * Runs a program to its end in a prepared environment and gathers its exit state and output in a
 * ReportRun.
 */
#include "process/run_report.h"

#include <QProcess>

QString ReportBinDir() { return QStringLiteral(REPORT_BIN_DIR); }

QString FakeEngineDir(const QString& variant) {
  return QStringLiteral(REPORT_TEST_BIN_DIR "/../fakes/") + variant;
}

QProcessEnvironment ReportEnvironment(const QString& libraryPath, const QProcessEnvironment& extra) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Removal comes first, so that libraryPath and extra can set these names again; extra is applied
  // last and wins over libraryPath.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LD_LIBRARY_PATH"})
    env.remove(name);
  if (!libraryPath.isEmpty()) env.insert("LD_LIBRARY_PATH", libraryPath);
  for (const QString& key : extra.keys()) env.insert(key, extra.value(key));
  return env;
}

ReportRun RunReport(const QStringList& arguments, const QString& libraryPath,
                    const QString& program, const QProcessEnvironment& extra) {
  QProcess process;
  process.setProcessEnvironment(ReportEnvironment(libraryPath, extra));
  process.setStandardInputFile(QProcess::nullDevice());
  process.start(program.isEmpty() ? ReportBinDir() + "/Report" : program, arguments);
  ReportRun run;
  // After 120 seconds the run is killed and counted as crashed. The second wait lets the process
  // really end before its exit state and output are read.
  if (!process.waitForFinished(120000)) {
    process.kill();
    process.waitForFinished();
    run.crashed = true;
  }
  run.crashed = run.crashed || process.exitStatus() == QProcess::CrashExit;
  run.exitCode = process.exitCode();
  run.out = process.readAllStandardOutput();
  run.err = process.readAllStandardError();
  return run;
}
