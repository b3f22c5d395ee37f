// Runs of a report on a SQLite database made for the test: records streamed
// in order, formulas with bound values, subreports, saved data, failures.
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "engine/job/report_run.h"
#include "engine/output/html_sink.h"
#include "engine/report/engine_error.h"
#include "engine/report/report_reader.h"
#include "rpe.h"
#include "engine_fixtures.h"

using namespace rpe;
using namespace engine_test;

namespace {

// Every call a run makes, one line each.
class RecordingSink : public ReportSink {
 public:
  // Records the title and reports success, so a run always carries on to its content.
  bool begin(const QString& title) override { return log("begin " + title); }
  void text(const QString& line) override { log("text " + line); }
  // Column alignments are not recorded; the headings are joined with a bar, so three columns read
  // "table A|B|C".
  void beginTable(const QStringList& headings, const QList<Qt::Alignment>&) override {
    log("table " + headings.join(u'|'));
  }
  void row(const QStringList& cells) override { log("row " + cells.join(u'|')); }
  void endTable() override { log("end table"); }
  void beginSubreport(const QString& title) override { log("subreport " + title); }
  void endSubreport() override { log("end subreport"); }
  bool finish() override { return log("finish"); }
  void abort() override { log("abort"); }
  QString errorText() const override { return {}; }
  QStringList calls;

 private:
  // Returns true so that begin and finish can hand it on as their success; the void overrides drop
  // it.
  bool log(const QString& call) {
    calls << call;
    return true;
  }
};

class Monitor : public RunMonitor {
 public:
  void progress(qint64 read, qint64 selected) override {
    lastRead = read;
    lastSelected = selected;
  }
  // Turns true only after progress has reported at least one record read, so the run is under way
  // when it is cancelled.
  bool cancelled() override { return cancelAtProgress && lastRead > 0; }
  bool cancelAtProgress = false;
  // Kept from one run to the next: after two runs in a test these hold the second run's last
  // counts.
  qint64 lastRead = 0, lastSelected = 0;
};

class ReportRunTest : public ::testing::Test {
 protected:
  // database_ is set first because the report's text is built from that path.
  void SetUp() override {
    database_ = dir_.filePath(QStringLiteral("shop.db"));
    MakeDatabase(database_, QString::fromUtf8(kShopSql));
    useReport(ShopReport(database_));
  }

  // Writes the report's JSON over shop.json, reads it back and starts a fresh input_. Changes a
  // test made to input_ are lost, so call this before making them; values_ stays as it is.
  void useReport(const QByteArray& json) {
    WriteFile(dir_.filePath(QStringLiteral("shop.json")), json);
    report_ = ReadReportFile(dir_.filePath(QStringLiteral("shop.json")));
    input_ = RunInput{};
    // input_ holds a bare pointer, so report_ must keep the definition alive for as long as input_
    // is used.
    input_.report = report_.get();
    input_.job = 1;
    // The run takes its formula from the input, so a test can replace it while the shared
    // definition stays const.
    input_.main.selectionFormula = report_->data.selectionFormula;
    // values_ is looked up when the run asks, so a test may set values after useReport. A
    // parameter without an entry gets its default: with no "Since" the run starts from 2024-01-01.
    input_.parameterValue = [this](const ParameterDefinition& p) {
      const auto it = values_.find(p.name);
      return it == values_.end() ? p.defaultValue : it->second;
    };
  }

  // A failed run throws out of RunReport, so the file is read only after a run that ended
  // normally. The sink is still in scope then, so the file has to be complete as soon as RunReport
  // returns.
  QString runToHtml(const char* name = "out.html") {
    const QString file = dir_.filePath(QLatin1String(name));
    HtmlSink sink(file);
    RunReport(input_, sink, monitor_);
    return ReadFile(file);
  }

  QTemporaryDir dir_;
  QString database_;
  std::shared_ptr<const ReportDefinition> report_;
  RunInput input_;
  std::map<QString, QVariant> values_;
  Monitor monitor_;
};

TEST_F(ReportRunTest, RowsAreTheDatabasesSelectedAndOrdered) {
  const QString html = runToHtml();
  // The same selection written directly in SQL; printf and CASE give the totals and booleans the
  // form the report prints, such as 12.50 and True.
  const auto expected = QueryRows(database_, QStringLiteral(
      "SELECT o.id, c.name, o.placed, printf('%.2f', o.total), CASE o.paid WHEN 1 THEN 'True' ELSE 'False' END "
      "FROM orders o JOIN customers c ON c.id = o.customer_id WHERE o.placed >= '2024-01-01' ORDER BY o.id"));
  // Stops here if the query finds a different number of orders; otherwise two empty results would
  // compare equal.
  ASSERT_EQ(expected.size(), 4);
  // Table 0 is the main one; the subreports' tables follow in record order, so table 1 belongs to
  // order 10 and table 2 to order 11.
  EXPECT_EQ(HtmlRows(html, 0), expected);
  // Each record is followed by its own items.
  EXPECT_EQ(HtmlRows(html, 1), QueryRows(database_, QStringLiteral("SELECT product, quantity FROM items WHERE order_id = 10 ORDER BY line")));
  EXPECT_EQ(HtmlRows(html, 2), QueryRows(database_, QStringLiteral("SELECT product, quantity FROM items WHERE order_id = 11 ORDER BY line")));
  EXPECT_TRUE(html.contains(QStringLiteral("<TITLE>Orders from 2024-01-01</TITLE>")));
  EXPECT_TRUE(html.contains(QStringLiteral("<TH>Customer of 2024-01-01</TH>")));
  // Counts main records only; the item rows of the subreports are not added.
  EXPECT_EQ(monitor_.lastSelected, 4);
}

TEST_F(ReportRunTest, NumberAndCurrencyColumnsAreRightAligned) {
  const QString html = runToHtml();
  // Compared as one string, line ends included: columns that are not right-aligned carry no ALIGN
  // attribute, and the name's angle brackets are escaped.
  EXPECT_TRUE(html.contains(QStringLiteral(
      "<TR><TH ALIGN=\"RIGHT\">Order</TH><TH>Customer of 2024-01-01</TH><TH>Placed</TH>"
      "<TH ALIGN=\"RIGHT\">Total</TH><TH>Paid</TH></TR>\n"
      "<TR><TD ALIGN=\"RIGHT\">10</TD><TD>Anna &lt;Admin&gt;</TD><TD>2024-01-05</TD>"
      "<TD ALIGN=\"RIGHT\">12.50</TD><TD>True</TD></TR>\n")))
      << html.toStdString();
  EXPECT_TRUE(html.contains(QStringLiteral(
      "<TR><TH>Product</TH><TH ALIGN=\"RIGHT\">Quantity</TH></TR>\n"
      "<TR><TD>Tea</TD><TD ALIGN=\"RIGHT\">2</TD></TR>\n")))
      << "the subreport's columns too";
}

TEST_F(ReportRunTest, SectionsAndSubreportsComeInReadingOrder) {
  // A later date than the default leaves only orders 12 and 14, which keeps the expected list
  // short.
  values_[QStringLiteral("Since")] = QDate(2024, 3, 1);
  RecordingSink sink;
  RunReport(input_, sink, monitor_);
  // The main table stays open while each subreport runs, so its "end table" comes after the last
  // subreport. Cells reach the sink unescaped, as "Anna <Admin>" shows; escaping is left to the
  // HTML sink.
  EXPECT_EQ(sink.calls, (QStringList{
                            "begin Orders from 2024-03-01",
                            "text Shop report since 2024-03-01",
                            "table Order|Customer of 2024-03-01|Placed|Total|Paid",
                            "row 12|Anna <Admin>|2024-03-15|250.00|True",
                            "subreport Items",
                            "table Product|Quantity",
                            "row Tea|20",
                            "end table",
                            "end subreport",
                            "row 14|Bob & \"Sons\"|2024-04-01|40.00|True",
                            "subreport Items",
                            "table Product|Quantity",
                            "row Milk & Honey|4",
                            "row Cup|3",
                            "end table",
                            "end subreport",
                            "end table",
                            "text End",
                            "finish",
                        }));
}

TEST_F(ReportRunTest, ParameterValuesAreBoundNeverSpliced) {
  input_.main.selectionFormula = QStringLiteral("{customers.name} = {?Customer}");
  // Pasted between quotes, this text would turn the condition into name = 'x' OR '1'='1' and
  // select every order. Bound, it is just a name that no customer has.
  values_[QStringLiteral("Customer")] = QStringLiteral("x' OR '1'='1");
  EXPECT_TRUE(HtmlRows(runToHtml(), 0).isEmpty());
  // A name with quotes and an ampersand must still match, which shows the empty result above came
  // from the value and not from a formula that selects nothing.
  values_[QStringLiteral("Customer")] = QStringLiteral("Bob & \"Sons\"");
  const auto rows = HtmlRows(runToHtml(), 0);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0][0], QStringLiteral("11"));
  EXPECT_EQ(rows[1][0], QStringLiteral("14"));
}

TEST_F(ReportRunTest, SavedRowsAreUsedUnlessDiscarded) {
  QByteArray json = ShopReport(database_);
  // The replacement depends on this exact text being in the shop report; if it is absent nothing
  // is inserted and the run reads the database.
  json.replace(R"("sort": [ { "field": "o.id" } ],)",
               R"("sort": [ { "field": "o.id" } ],
                  "savedData": [[1, "Saved One", "2024-06-01", 1.5, true], [2, "Saved Old", "2020-01-01", 2, false]],)");
  useReport(json);
  const auto saved = HtmlRows(runToHtml(), 0);
  // 2024-06-01 passes the default start of 2024-01-01 and 2020-01-01 does not. The stored 1.5 and
  // true are formatted like database values, as 1.50 and True.
  EXPECT_EQ(saved, (QVector<QStringList>{{"1", "Saved One", "2024-06-01", "1.50", "True"}}))
      << "the stored formula still selects among the saved rows";
  input_.main.useSavedData = false;
  EXPECT_EQ(HtmlRows(runToHtml(), 0).size(), 4) << "read afresh from the database";
}

TEST_F(ReportRunTest, CancelledRunLeavesTheExistingFileUntouched) {
  const QString file = dir_.filePath(QStringLiteral("out.html"));
  WriteFile(file, "previous report");
  monitor_.cancelAtProgress = true;
  try {
    runToHtml();
    FAIL() << "the run was not cancelled";
  } catch (const EngineError& error) {
    EXPECT_EQ(error.code(), RPE_ERR_CANCELLED);
  }
  EXPECT_EQ(ReadFile(file), QStringLiteral("previous report"));
  // The names are joined with spaces, so out.html itself is never followed by a dot; only a longer
  // name such as out.html.x would match.
  EXPECT_FALSE(FolderEntries(dir_.path()).join(u' ').contains(QStringLiteral("out.html.")))
      << "no temporary file left: " << FolderEntries(dir_.path()).join(u' ').toStdString();
}

TEST_F(ReportRunTest, MissingDatabaseFileIsAnErrorAndIsNotCreated) {
  const QString missing = dir_.filePath(QStringLiteral("missing.db"));
  useReport(ShopReport(missing));
  try {
    runToHtml();
    FAIL() << "ran without its database";
  } catch (const EngineError& error) {
    EXPECT_EQ(error.code(), RPE_ERR_DATABASE);
    EXPECT_EQ(error.text(), QStringLiteral("SQLite database file ") + AsNamed(missing) + QStringLiteral(" does not exist"));
  }
  // SQLite normally creates a file that is absent when it opens it, so the error alone would not
  // show that the folder was left as it was.
  EXPECT_FALSE(QFile::exists(missing));
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("out.html")))) << "nothing output";
}

TEST_F(ReportRunTest, QueryFailureSaysWhatInItsFirstSentence) {
  QByteArray json = ShopReport(database_);
  // The table and its field references are renamed together, so the report stays consistent in
  // itself and only the database lacks the table.
  json.replace(R"({ "name": "items" })", R"({ "name": "lines" })").replace("items.", "lines.");
  useReport(json);
  try {
    RecordingSink sink;
    RunReport(input_, sink, monitor_);
    FAIL() << "ran on a table that does not exist";
  } catch (const EngineError& error) {
    EXPECT_EQ(error.code(), RPE_ERR_DATABASE);
    EXPECT_TRUE(error.text().startsWith(QStringLiteral("Database query cannot be prepared: no such table: lines")))
        << error.text().toStdString();
    // With no full stop anywhere, the whole text is a single sentence.
    EXPECT_FALSE(error.text().contains(u'.'));
  }
}

TEST_F(ReportRunTest, OdbcDataSourceGivesTheSameRows) {
  if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"))) GTEST_SKIP() << "no QODBC driver";
  // Has to run before useReport below switches input_ to the ODBC report.
  const QString sqliteHtml = runToHtml("sqlite.html");
  QByteArray json = ShopReport(QStringLiteral("DRIVER=SQLite3;DATABASE=") + database_);
  json.replace("QSQLITE", "QODBC");
  useReport(json);
  // Compares the main table only; the subreports' rows are not checked here.
  EXPECT_EQ(HtmlRows(runToHtml("odbc.html"), 0), HtmlRows(sqliteHtml, 0));
}

}  // namespace
