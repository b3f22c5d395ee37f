// The error examples of docs/formula.md are what the program says: each
// formula of the "Mistakes" block, passed in where[...], gives its message.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "mainroad/report_files.h"
#include "process/run_report.h"

namespace {

// The order's CustomerId 1 is the customer's Id 1, so the report's link finds a row.
const QByteArray kSql = R"(
CREATE TABLE Orders (Id INTEGER, Amount REAL, CustomerId INTEGER);
CREATE TABLE Customers (Id INTEGER, Name TEXT, Born TEXT, City TEXT);
INSERT INTO Orders VALUES (1, 10, 1);
INSERT INTO Customers VALUES (1, 'A', '1990-01-01', 'Paris');
)";

const QByteArray kReport = R"({
  "dataSource": { "driver": "QSQLITE", "server": "@DB@" },
  "tables": [ { "name": "Orders" }, { "name": "Customers" } ],
  "links": [ { "from": "Orders.CustomerId", "to": "Customers.Id" } ],
  "fields": [ { "field": "Orders.Id", "type": "number" }, { "field": "Orders.Amount", "type": "currency" },
              { "field": "Customers.Name", "type": "string" }, { "field": "Customers.Born", "type": "date" },
              { "field": "Customers.City", "type": "string" } ] })";

// The lines of the code block after "## Mistakes": a formula, two or more
// blanks, the message.
QList<std::pair<QString, QString>> DocumentedMistakes() {
  const QString doc = QString::fromUtf8(fixture::ReadFile(REPORT_SOURCE_DIR "/docs/formula.md"));
  const qsizetype section = doc.indexOf("## Mistakes");
  // The 4 steps over the three backticks and the line break. The fence must be bare: one with a
  // language name after it is not found here.
  const qsizetype start = doc.indexOf("```\n", section) + 4;
  const QStringList lines = doc.mid(start, doc.indexOf("```", start) - start).split(u'\n', Qt::SkipEmptyParts);
  // The first group is greedy, so a line splits at its last run of two or more blanks: "a  = 1
  // wrong type" gives "a  = 1" and "wrong type". A formula may therefore hold double blanks, a
  // message may not.
  static const QRegularExpression columns(QStringLiteral("^(.*\\S)\\s{2,}(\\S.*)$"));
  QList<std::pair<QString, QString>> examples;
  for (const QString& line : lines) {
    const auto match = columns.match(line);
    // Lines without such a gap are passed over silently.
    if (match.hasMatch()) examples.append({match.captured(1), match.captured(2)});
  }
  return examples;
}

TEST(FormulaDoc, ErrorExamplesAreTheProgramsMessages) {
  QTemporaryDir dir;
  ASSERT_TRUE(fixture::MakeSqliteDatabase(dir.filePath("f.db"), kSql));
  ASSERT_TRUE(fixture::WriteFile(dir.filePath("f.json"), fixture::Filled(kReport, {{"DB", dir.filePath("f.db")}})));
  const auto examples = DocumentedMistakes();
  // Without this floor, a renamed heading or changed layout could leave no examples and the loop
  // would pass without checking anything.
  ASSERT_GE(examples.size(), 3);
  for (const auto& [formula, message] : examples) {
    SCOPED_TRACE(formula.toStdString());
    const ReportRun run = RunReport({"Report[" + dir.filePath("f.json") + "]", "where[" + formula + "]",
                                     "Output[toHTML]", "FileName[" + dir.filePath("out.html") + "]"});
    const QString err = QString::fromUtf8(run.err);
    // The text before and the line break after the message pin it at both ends, so a documented
    // message that is merely part of the real one fails.
    EXPECT_TRUE(err.contains("Fehler\nSelection formula is not valid: " + message + "\nMethod: Selection <Send>\n"))
        << err;
  }
}

}  // namespace
