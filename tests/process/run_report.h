#pragma once
// Runs the real Report binary as a caller would, without a display, and
// collects what it leaves: exit code, standard output, standard error.
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct ReportRun {
  int exitCode = -1;
  bool crashed = false;
  QByteArray out;
  QByteArray err;
};

// The build's folder of Report and RPE32.DLL, and the fakes' folder.
QString ReportBinDir();
QString FakeEngineDir(const QString& variant);

// The environment of a headless run: no display, `libraryPath` (when not
// empty) as LD_LIBRARY_PATH, and the `extra` entries.
QProcessEnvironment ReportEnvironment(const QString& libraryPath = {},
                                      const QProcessEnvironment& extra = QProcessEnvironment());

// Runs `program` (default: the built Report) with the arguments, headless.
// `libraryPath`, when not empty, becomes LD_LIBRARY_PATH.
ReportRun RunReport(const QStringList& arguments, const QString& libraryPath = {},
                    const QString& program = {},
                    const QProcessEnvironment& extra = QProcessEnvironment());
