#pragma once
// A job on the shop report and its database, made afresh for each test, run
// through RPE32.DLL's C interface.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "engine_fixtures.h"
#include "engine_library.h"

namespace engine_test {

class ShopJob : public ::testing::Test {
 protected:
  void SetUp() override {
    database_ = dir_.filePath(QStringLiteral("shop.db"));
    MakeDatabase(database_, QString::fromUtf8(kShopSql));
    job_ = open(ShopReport(database_));
    ASSERT_NE(job_, 0) << JobError(0).second;
  }
  void TearDown() override {
    if (job_) RPE(RpeClosePrintJob)(job_);
  }

  RpeJob open(const QByteArray& json) {
    const QString file = dir_.filePath(QStringLiteral("report%1.json").arg(++reports_));
    WriteFile(file, json);
    return RPE(RpeOpenPrintJob)(file.toUtf8().constData());
  }

  // Runs the job to an HTML file; its text, or "" when the run failed.
  QString run(RpeJob job = 0) {
    job = job ? job : job_;
    const QString file = dir_.filePath(QStringLiteral("out.html"));
    QFile::remove(file);
    EXPECT_TRUE(ExportToHtml(job, file.toStdString())) << JobError(job).second;
    if (!RPE(RpeStartPrintJob)(job, 1)) return QString();
    return ReadFile(file);
  }

  QTemporaryDir dir_;
  QString database_;
  RpeJob job_ = 0;
  int reports_ = 0;
};

}  // namespace engine_test
