// The HTML file read by a real SGML parser against the HTML 3.2 DTD: the
// sample report, and a report whose title, headings and values hold every
// kind of character.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "engine/job/report_run.h"
#include "engine/output/html_sink.h"
#include "engine/report/report_reader.h"
#include "engine_fixtures.h"

using namespace rpe;
using namespace engine_test;

namespace {

// Debian's copy of the W3C validator's catalog, which maps the HTML 3.2
// document type to its DTD and SGML declaration.
constexpr char kCatalog[] = "/usr/share/xml/w3c-sgml-lib/schema/dtd/sgml.soc";

// The validator's complaints; empty when the file is valid.
QString ValidatorErrors(const QString& file) {
  QProcess onsgmls;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("SP_CHARSET_FIXED"), QStringLiteral("YES"));
  env.insert(QStringLiteral("SP_ENCODING"), QStringLiteral("UTF-8"));
  onsgmls.setProcessEnvironment(env);
  onsgmls.start(QStringLiteral("onsgmls"), {QStringLiteral("-s"), QStringLiteral("-c"), QLatin1String(kCatalog), file});
  if (!onsgmls.waitForStarted()) return QStringLiteral("onsgmls does not start (package opensp)");
  onsgmls.waitForFinished();
  const QString errors = QString::fromUtf8(onsgmls.readAllStandardError());
  if (onsgmls.exitCode() != 0 && errors.isEmpty()) return QStringLiteral("onsgmls failed");
  return errors;
}

class Monitor : public RunMonitor {
 public:
  void progress(qint64, qint64) override {}
  bool cancelled() override { return false; }
};

// Runs a report file with its parameters' defaults into an HTML file.
void RunToHtml(const QString& reportFile, const QString& htmlFile) {
  const auto report = ReadReportFile(reportFile);
  RunInput input;
  input.report = report.get();
  input.job = 1;
  input.main.selectionFormula = report->data.selectionFormula;
  input.parameterValue = [](const ParameterDefinition& p) { return p.defaultValue; };
  HtmlSink sink(htmlFile);
  Monitor monitor;
  RunReport(input, sink, monitor);
}

// Quotes, markup, every control character (tab, line feed and carriage return
// among them), DEL and the C1 controls, and scripts from Greek to emoji.
constexpr char kEveryCharacterSql[] = R"sql(
CREATE TABLE t (id INTEGER, amount REAL, value TEXT);
INSERT INTO t VALUES (1, 1.5, '"double" ''single'' &quot; &#34;'), (2, -2, '<b>x</b> & <> &amp; ]]>'),
  (3, 3, char(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31)),
  (4, 4, char(127,128,129,130,140,150,155,159,160)),
  (5, 5, 'Ελληνικά Русский العربية עברית हिन्दी 中文 日本語 한국어 😀 ' || char(65533, 65279)),
  (6, 6, 'a' || char(0) || 'b');
)sql";

constexpr char kEveryCharacterReport[] = R"json({
  "title": "Title \" & <b> \u0001\u001f\u007f\u0085 Ωμέγα 中",
  "dataSource": { "driver": "QSQLITE", "server": "every.db" },
  "tables": [ { "name": "t" } ],
  "fields": [
    { "field": "t.id", "heading": "Id \"1\" <&>", "type": "number" },
    { "field": "t.amount", "heading": "Amount \u0007\u009b", "type": "currency" },
    { "field": "t.value", "heading": "Value 值", "type": "string" }
  ],
  "sections": {
    "reportHeader": { "text": ["Header \" < > & \u0002\u0080 Ж"] },
    "reportFooter": { "text": ["Footer \t tab \r\n line"] }
  }
})json";

struct ValidityCase {
  const char* name;
  // Writes the HTML file in `dir`; gives its name.
  QString (*write)(const QTemporaryDir& dir);
};

QString WriteSample(const QTemporaryDir& dir) {
  const QString html = dir.filePath(QStringLiteral("orders.html"));
  RunToHtml(QStringLiteral(REPORT_BIN_DIR "/../examples/orders.json"), html);
  return html;
}

QString WriteEveryCharacter(const QTemporaryDir& dir) {
  MakeDatabase(dir.filePath(QStringLiteral("every.db")), QString::fromUtf8(kEveryCharacterSql));
  WriteFile(dir.filePath(QStringLiteral("every.json")), kEveryCharacterReport);
  const QString html = dir.filePath(QStringLiteral("every.html"));
  RunToHtml(dir.filePath(QStringLiteral("every.json")), html);
  return html;
}

void PrintTo(const ValidityCase& c, std::ostream* out) { *out << c.name; }

class HtmlValidityTest : public ::testing::TestWithParam<ValidityCase> {};

TEST_P(HtmlValidityTest, ValidatorAcceptsTheFile) {
  QTemporaryDir dir;
  const QString html = GetParam().write(dir);
  ASSERT_FALSE(HtmlRows(ReadFile(html)).isEmpty()) << "the report has records";
  EXPECT_EQ(ValidatorErrors(html), QString());
}

INSTANTIATE_TEST_SUITE_P(Reports, HtmlValidityTest,
                         ::testing::Values(ValidityCase{"Sample", WriteSample},
                                           ValidityCase{"EveryCharacter", WriteEveryCharacter}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
