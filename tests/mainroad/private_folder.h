#pragma once
// Runs Report in a mount namespace of its own, where `folder` is a small
// empty tmpfs: what the run writes there reaches no other process. The
// files of `kept` are moved into the tmpfs before the run and what the tmpfs
// holds afterwards is copied back to `kept`, as the tmpfs goes with the
// namespace; so `kept`, and every file the arguments name, must lie outside
// `folder`.
#include <QString>
#include <QStringList>
#include <optional>

#include "process/run_report.h"

// nullopt where no tmpfs can be mounted in a namespace of its own.
std::optional<ReportRun> RunReportOnPrivateFolder(const QString& folder, const QString& kept, const QString& size,
                                                  const QStringList& arguments);
