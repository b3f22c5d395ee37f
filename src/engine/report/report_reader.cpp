/*
 * Turns the JSON text of a report into a ReportDefinition, stopping with an error at the first
 * thing found wrong. ReadReportFile makes the path absolute and loads the bytes; ParseReport
 * checks syntax, the top-level object and repeated keys, then hands the object to ReportParser.
 * The main report and every subreport go through a DataPartReader of their own, which reads tables
 * first because links, fields and sort entries are checked against them, and saved rows last
 * because they need the fields. Selection formulas are compiled at the end, when the parameters
 * are known. Errors raised during the walk carry only a key path, and ParseReport adds the file's
 * name.
 */
#include "engine/report/report_reader.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include "engine/report/engine_error.h"
#include "engine/report/json_reader.h"
#include "engine/report/message_text.h"
#include "engine/report/repeated_key.h"
#include "engine/report/report_file_bytes.h"
#include "engine/report/report_schema.h"
#include "rpe.h"

namespace rpe {
namespace {

constexpr int kMaxNameBytes = 255;        // parameter names, prompts and texts of a field record
constexpr int kMaxSubreportNameBytes = 127;

// Indexed by SectionKind: readSections casts the index to that enum, so the order here has to be
// the enum's order. The names also appear in the key paths of messages.
const char* const kSectionKeys[kSectionCount] = {"reportHeader", "details", "reportFooter"};

// Counts UTF-8 bytes, not characters: 128 letters "é" are 256 bytes and do not fit 255, though the
// string's size is only 128.
bool FitsBytes(const QString& text, int bytes) { return text.toUtf8().size() <= bytes; }

// Callers such as ReadType dereference an optional straight after the check that calls this, so it
// must not return.
[[noreturn]] void WrongValue(const QString& expected, const QString& path) {
  ReportFileError(QStringLiteral("has a wrong value (%1 is expected)").arg(expected), path);
}

// Compares in lower case, so "PWD" and "Password" are caught as well.
bool IsPasswordKey(const QString& key) {
  const QString k = key.toLower();
  return k == u"password" || k == u"pwd" || k == u"passwd";
}

// Names match exactly, case included: "qsqlite" gives nullopt, which ReadDataSource reports as a
// wrong value.
std::optional<SqlDriver> DriverFromName(const QString& name) {
  if (name == u"QSQLITE") return SqlDriver::SQLite;
  if (name == u"QPSQL") return SqlDriver::PostgreSQL;
  if (name == u"QODBC") return SqlDriver::ODBC;
  return std::nullopt;
}

// Password keys are looked for before anything else is read, so the message speaks of the password
// and not of an unknown key or a missing driver.
DataSource ReadDataSource(const QJsonObject& object, const QString& path) {
  for (auto it = object.constBegin(); it != object.constEnd(); ++it)
    if (IsPasswordKey(it.key()))
      ReportFileError(QStringLiteral("holds a password (never stored in a report file)"),
                      ChildPath(path, it.key()));
  JsonObjectReader reader(object, path);
  DataSource source;
  const auto driver = DriverFromName(reader.string(QStringLiteral("driver")));
  if (!driver) WrongValue(QStringLiteral("QSQLITE, QPSQL or QODBC"), reader.pathOf(QStringLiteral("driver")));
  source.driver = *driver;
  source.server = reader.stringOr(QStringLiteral("server"), {});
  source.database = reader.stringOr(QStringLiteral("database"), {});
  source.user = reader.stringOr(QStringLiteral("user"), {});
  reader.rejectUnknownKeys();
  // For ODBC the server text may be a list of key=value pairs, so a password can hide inside it.
  // The pattern wants the key at the start or after a semicolon, with an equals sign behind it:
  // "DSN=x; PWD = y" matches, "DSN=mypwd" does not.
  static const QRegularExpression storedPassword(QStringLiteral("(^|;)\\s*(pwd|password)\\s*="),
                                                 QRegularExpression::CaseInsensitiveOption);
  if (source.driver == SqlDriver::ODBC && storedPassword.match(source.server).hasMatch())
    ReportFileError(QStringLiteral("holds a password (never stored in a report file)"),
                    reader.pathOf(QStringLiteral("server")));
  return source;
}

ValueType ReadType(JsonObjectReader& reader) {
  const auto type = ValueTypeFromName(reader.string(QStringLiteral("type")));
  if (!type) WrongValue(QStringLiteral("one of ") + ValueTypeNames(), reader.pathOf(QStringLiteral("type")));
  return *type;
}

// The test is on the optional, not on the variant in it: an allowed null comes back as a filled
// optional holding an invalid QVariant, and that is a good value.
QVariant ReadValue(const QJsonValue& json, ValueType type, bool allowNull, const QString& path) {
  const auto value = ValueFromJson(json, type, allowNull);
  if (!value) WrongValue(QStringLiteral("a value of the field's type"), path);
  return *value;
}

// A parameter value has to fit the 255 bytes of a value record's text.
QVariant ReadParameterValue(const QJsonValue& json, ValueType type, const QString& path) {
  // Null is refused here, unlike in saved rows. The length check below applies to strings alone.
  const QVariant value = ReadValue(json, type, false, path);
  if (type == ValueType::String && !FitsBytes(value.toString(), kMaxNameBytes))
    ReportFileError(QStringLiteral("has a text longer than 255 bytes"), path);
  return value;
}

QStringList ReadTextLines(const QJsonArray& array, const QString& path) {
  QStringList lines;
  for (qsizetype i = 0; i < array.size(); ++i) {
    if (!array.at(i).isString()) WrongValue(QStringLiteral("a text"), ElementPath(path, i));
    lines << array.at(i).toString();
  }
  return lines;
}

// Reads the part of a report or subreport that says what data it shows.
class DataPartReader {
 public:
  // Keeps a reference to the caller's reader, which must outlive this object. The caller goes on
  // reading its own keys, such as "parameters" or "link", from the same reader and rejects unknown
  // keys only after that.
  explicit DataPartReader(JsonObjectReader& reader) : reader_(reader) {}

  // Returns a copy and leaves part_ filled, because fieldRef is still called on this object later,
  // when subreport links are resolved.
  DataPart read() {
    readTables();
    readLinks();
    readFields();
    readSort();
    part_.selectionFormula = reader_.stringOr(QStringLiteral("selectionFormula"), {});
    readSavedData();
    return part_;
  }

  // Splits "orders.id" into table and field; "orders" and "a.orders.id" fail, having one and three
  // parts. Needs readTables to have run, since the table must be among part_.tables. The field
  // itself is not looked up here: callers that need it among the part's fields check that
  // themselves.
  FieldRef fieldRef(const QString& text, const QString& path) const {
    const QStringList parts = text.split(u'.');
    if (parts.size() != 2 || !IsPlainIdentifier(parts[0]) || !IsPlainIdentifier(parts[1]))
      WrongValue(QStringLiteral("a table and a field, both plain identifiers, with a full stop between"),
                 path);
    if (!hasTable(parts[0])) ReportFileError(QStringLiteral("names a table that is not among its tables"), path);
    return FieldRef{parts[0], parts[1]};
  }

 private:
  bool hasTable(const QString& key) const {
    for (const TableRef& t : part_.tables)
      if (t.key() == key) return true;
    return false;
  }

  FieldRef fieldRefAt(JsonObjectReader& element, const QString& key) {
    return fieldRef(element.string(key), element.pathOf(key));
  }

  // A missing list counts as an empty one, so a part may have no tables at all.
  void readTables() {
    const QString path = reader_.pathOf(QStringLiteral("tables"));
    const QJsonArray tables = reader_.optionalArray(QStringLiteral("tables")).value_or(QJsonArray());
    for (qsizetype i = 0; i < tables.size(); ++i) {
      JsonObjectReader element = ObjectElement(tables, i, path);
      TableRef table;
      table.name = element.identifier(QStringLiteral("name"));
      if (element.value(QStringLiteral("alias"))) table.alias = element.identifier(QStringLiteral("alias"));
      element.rejectUnknownKeys();
      // References find a table by its key, so two tables with one key could not be told apart.
      // The check runs before the table is added, or it would find itself.
      if (hasTable(table.key()))
        ReportFileError(QStringLiteral("names a table a second time (give it an alias)"), element.path());
      part_.tables.push_back(table);
    }
  }

  // Both ends go through fieldRef, so a link can only name tables already read. The check that all
  // tables are joined has to wait until the last link is in.
  void readLinks() {
    const QString path = reader_.pathOf(QStringLiteral("links"));
    const QJsonArray links = reader_.optionalArray(QStringLiteral("links")).value_or(QJsonArray());
    for (qsizetype i = 0; i < links.size(); ++i) {
      JsonObjectReader element = ObjectElement(links, i, path);
      TableLink link{fieldRefAt(element, QStringLiteral("from")), fieldRefAt(element, QStringLiteral("to"))};
      element.rejectUnknownKeys();
      if (link.from.table == link.to.table)
        ReportFileError(QStringLiteral("links a table to itself"), element.path());
      part_.links.push_back(link);
    }
    checkAllTablesJoined();
  }

  // Every table has to be reachable from the first through links, or the
  // query would pair every row with every other.
  void checkAllTablesJoined() const {
    if (part_.tables.empty()) return;
    QSet<QString> joined{part_.tables.front().key()};
    // Repeats passes over the links until one adds nothing, because links may come in any order.
    // With tables A, B, C and links B-C, A-B, the first pass skips B-C, as neither end is joined
    // yet, and adds B; the second adds C; the third adds nothing and ends the loop.
    for (bool grew = true; grew;) {
      grew = false;
      for (const TableLink& link : part_.links) {
        const bool from = joined.contains(link.from.table), to = joined.contains(link.to.table);
        // True when exactly one end is joined, so the other end is new. Links with both ends or
        // neither joined change nothing in this pass.
        if (from != to) {
          joined.insert(from ? link.to.table : link.from.table);
          grew = true;
        }
      }
    }
    // Goes by index so that the message can point at the table's place in the list.
    for (size_t i = 0; i < part_.tables.size(); ++i)
      if (!joined.contains(part_.tables[i].key()))
        ReportFileError(QStringLiteral("has a table that no link joins to the first table"),
                        ElementPath(reader_.pathOf(QStringLiteral("tables")), qsizetype(i)));
  }

  void readFields() {
    const QString path = reader_.pathOf(QStringLiteral("fields"));
    const QJsonArray fields = reader_.optionalArray(QStringLiteral("fields")).value_or(QJsonArray());
    for (qsizetype i = 0; i < fields.size(); ++i) {
      JsonObjectReader element = ObjectElement(fields, i, path);
      ReportField field;
      field.ref = fieldRefAt(element, QStringLiteral("field"));
      // Without a heading the field's bare name is shown, with no table before it.
      field.heading = element.stringOr(QStringLiteral("heading"), field.ref.field);
      field.type = ReadType(element);
      element.rejectUnknownKeys();
      if (part_.fieldIndex(field.ref) >= 0)
        ReportFileError(QStringLiteral("names a field a second time"), element.pathOf(QStringLiteral("field")));
      part_.fields.push_back(field);
    }
    // Tables without fields are refused. A part without tables can have no fields either, since
    // fieldRef would reject each one, so an empty list is right there.
    if (!part_.tables.empty() && part_.fields.empty())
      ReportFileError(QStringLiteral("lacks a required value"), path);
  }

  // A sort field needs only a known table; it is not looked up among part_.fields, so a report may
  // sort by a field it does not show.
  void readSort() {
    const QString path = reader_.pathOf(QStringLiteral("sort"));
    const QJsonArray sort = reader_.optionalArray(QStringLiteral("sort")).value_or(QJsonArray());
    for (qsizetype i = 0; i < sort.size(); ++i) {
      JsonObjectReader element = ObjectElement(sort, i, path);
      SortField field;
      field.ref = fieldRefAt(element, QStringLiteral("field"));
      const QString direction = element.stringOr(QStringLiteral("direction"), QStringLiteral("ascending"));
      if (direction != u"ascending" && direction != u"descending")
        WrongValue(QStringLiteral("ascending or descending"), element.pathOf(QStringLiteral("direction")));
      field.descending = direction == u"descending";
      element.rejectUnknownKeys();
      part_.sort.push_back(field);
    }
  }

  // Runs after readFields, because values are matched to fields by position and read by the
  // field's type. Without the key part_.savedData stays unset, while an empty list stores zero
  // rows.
  void readSavedData() {
    const QString path = reader_.pathOf(QStringLiteral("savedData"));
    const auto rows = reader_.optionalArray(QStringLiteral("savedData"));
    if (!rows) return;
    std::vector<SavedRow> saved;
    saved.reserve(size_t(rows->size()));
    for (qsizetype r = 0; r < rows->size(); ++r) {
      const QString rowPath = ElementPath(path, r);
      if (!rows->at(r).isArray()) WrongValue(QStringLiteral("a list of values"), rowPath);
      const QJsonArray values = rows->at(r).toArray();
      // A row must have exactly one value for each field: two values for three fields fail here,
      // which also keeps the index into part_.fields below in range.
      if (values.size() != qsizetype(part_.fields.size()))
        ReportFileError(QStringLiteral("has a saved row with %1 values for %2 fields")
                            .arg(values.size())
                            .arg(part_.fields.size()),
                        rowPath);
      SavedRow row;
      row.reserve(values.size());
      for (qsizetype c = 0; c < values.size(); ++c)
        row << ReadValue(values.at(c), part_.fields[size_t(c)].type, true, ElementPath(rowPath, c));
      saved.push_back(std::move(row));
    }
    part_.savedData = std::move(saved);
  }

  JsonObjectReader& reader_;
  DataPart part_;
};

// Serves a single parse: report_ collects the result while later steps check against what is
// already in it, such as the names of earlier subreports and the main report's fields.
class ReportParser {
 public:
  explicit ReportParser(const QString& filePath) { report_.filePath = filePath; }

  // The order matters: links of subreports need the main data and its reader, and formulas need
  // the parameters. Unknown keys are rejected once all top-level keys have been asked for.
  ReportDefinition parse(const QJsonObject& root) {
    JsonObjectReader reader(root, QString());
    report_.title = reader.stringOr(QStringLiteral("title"), {});
    DataPartReader dataReader(reader);
    report_.data = dataReader.read();
    // Required only when the main report has tables; a report of plain texts can do without one.
    const auto source = reader.optionalObject(QStringLiteral("dataSource"));
    if (source)
      report_.dataSource = ReadDataSource(*source, QStringLiteral("dataSource"));
    else if (!report_.data.tables.empty())
      ReportFileError(QStringLiteral("lacks a required value"), QStringLiteral("dataSource"));
    readParameters(reader);
    readSections(reader, dataReader);
    reader.rejectUnknownKeys();
    checkFormulas();
    return report_;
  }

 private:
  void readParameters(JsonObjectReader& reader) {
    const QString path = QStringLiteral("parameters");
    const QJsonArray params = reader.optionalArray(path).value_or(QJsonArray());
    QSet<QString> names;
    for (qsizetype i = 0; i < params.size(); ++i) {
      JsonObjectReader element = ObjectElement(params, i, path);
      ParameterDefinition p;
      p.name = element.identifier(QStringLiteral("name"));
      if (!FitsBytes(p.name, kMaxNameBytes))
        ReportFileError(QStringLiteral("has a name longer than 255 bytes"), element.pathOf(QStringLiteral("name")));
      // Names are compared in lower case because ReportSchema looks parameters up without regard
      // to case: "Year" and "year" would both find the first of the two.
      if (names.contains(p.name.toLower()))
        ReportFileError(QStringLiteral("names a parameter a second time"), element.pathOf(QStringLiteral("name")));
      names.insert(p.name.toLower());
      p.prompt = element.stringOr(QStringLiteral("prompt"), {});
      if (!FitsBytes(p.prompt, kMaxNameBytes))
        ReportFileError(QStringLiteral("has a text longer than 255 bytes"), element.pathOf(QStringLiteral("prompt")));
      // Read before the default values, since the type decides which JSON values they accept.
      p.type = ReadType(element);
      const auto defaultValue = element.value(QStringLiteral("default"));
      if (!defaultValue) ReportFileError(QStringLiteral("lacks a required value"), element.pathOf(QStringLiteral("default")));
      p.defaultValue = ReadParameterValue(*defaultValue, p.type, element.pathOf(QStringLiteral("default")));
      const QString listPath = element.pathOf(QStringLiteral("defaultValues"));
      const QJsonArray list = element.optionalArray(QStringLiteral("defaultValues")).value_or(QJsonArray());
      // Each listed value obeys the same type and length rules as the default. The default does
      // not have to be among them.
      for (qsizetype v = 0; v < list.size(); ++v)
        p.defaultValues << ReadParameterValue(list.at(v), p.type, ElementPath(listPath, v));
      element.rejectUnknownKeys();
      report_.parameters.push_back(p);
    }
  }

  void readSections(JsonObjectReader& reader, const DataPartReader& mainData) {
    const auto sections = reader.optionalObject(QStringLiteral("sections"));
    if (!sections) return;
    JsonObjectReader sectionsReader(*sections, QStringLiteral("sections"));
    for (int s = 0; s < kSectionCount; ++s) {
      const QString key = QLatin1String(kSectionKeys[s]);
      const auto object = sectionsReader.optionalObject(key);
      // A section left out keeps its default, empty state.
      if (!object) continue;
      JsonObjectReader section(*object, sectionsReader.pathOf(key));
      report_.sections[size_t(s)].text =
          ReadTextLines(section.optionalArray(QStringLiteral("text")).value_or(QJsonArray()),
                        section.pathOf(QStringLiteral("text")));
      readSubreports(section, SectionKind(s), mainData);
      section.rejectUnknownKeys();
    }
    sectionsReader.rejectUnknownKeys();
  }

  void readSubreports(JsonObjectReader& section, SectionKind kind, const DataPartReader& mainData) {
    const QString path = section.pathOf(QStringLiteral("subreports"));
    const QJsonArray subs = section.optionalArray(QStringLiteral("subreports")).value_or(QJsonArray());
    for (qsizetype i = 0; i < subs.size(); ++i) {
      JsonObjectReader element = ObjectElement(subs, i, path);
      SubreportDefinition sub;
      sub.name = element.string(QStringLiteral("name"));
      // A name of blanks alone is refused, but trimming serves the test only: the stored name
      // keeps its blanks, and the byte limit counts them.
      if (sub.name.trimmed().isEmpty() || !FitsBytes(sub.name, kMaxSubreportNameBytes))
        WrongValue(QStringLiteral("a name of 1 to 127 bytes"), element.pathOf(QStringLiteral("name")));
      // Looked up before the subreport is added to report_, so it finds earlier ones and not
      // itself.
      if (report_.subreport(sub.name))
        ReportFileError(QStringLiteral("names a subreport a second time"), element.pathOf(QStringLiteral("name")));
      sub.title = element.stringOr(QStringLiteral("title"), sub.name);
      DataPartReader dataReader(element);
      sub.data = dataReader.read();
      // Comes after the subreport's data, as the link's field is resolved against the subreport's
      // own tables and its saved data decides a further check.
      if (const auto link = element.optionalObject(QStringLiteral("link")))
        sub.link = readLink(*link, element.pathOf(QStringLiteral("link")), kind, dataReader, sub.data, mainData);
      element.rejectUnknownKeys();
      report_.sections[size_t(kind)].subreports.push_back(sub);
    }
  }

  // Resolves "field" against the subreport's tables and "mainField" against the main report's, so
  // the same table name may stand for different tables on the two sides.
  SubreportLink readLink(const QJsonObject& object, const QString& path, SectionKind kind,
                         const DataPartReader& subData, const DataPart& sub, const DataPartReader& mainData) {
    if (kind != SectionKind::Details)
      ReportFileError(QStringLiteral("links a subreport outside the details section"), path);
    JsonObjectReader reader(object, path);
    SubreportLink link;
    link.subreportField = subData.fieldRef(reader.string(QStringLiteral("field")), reader.pathOf(QStringLiteral("field")));
    link.mainField = mainData.fieldRef(reader.string(QStringLiteral("mainField")), reader.pathOf(QStringLiteral("mainField")));
    reader.rejectUnknownKeys();
    // Saved rows hold only the fields shown, so the link has to be one of them.
    if (sub.savedData && sub.fieldIndex(link.subreportField) < 0)
      ReportFileError(QStringLiteral("links a field that is not among the fields of a subreport with saved data"),
                      reader.pathOf(QStringLiteral("field")));
    // The main field must be among the fields of the main report in every case, whether or not
    // anything has saved data.
    if (report_.data.fieldIndex(link.mainField) < 0)
      ReportFileError(QStringLiteral("links a field that is not among the main report's fields"),
                      reader.pathOf(QStringLiteral("mainField")));
    return link;
  }

  // Compiles only to find errors and drops the result. Subreports are checked with the main
  // report's parameters, as they have none of their own. A formula error is raised again under the
  // report file's error code, so callers see one code for a bad file.
  void checkFormula(const DataPart& data, const QString& path) const {
    const ReportSchema schema(data, report_.parameters);
    try {
      CompileFormula(data.selectionFormula, schema,
                     QStringLiteral("Report file has a selection formula at %1 that").arg(path));
    } catch (const EngineError& error) {
      Fail(RPE_ERR_BAD_REPORT_FILE, error.text());
    }
  }

  void checkFormulas() const {
    checkFormula(report_.data, QStringLiteral("selectionFormula"));
    for (int s = 0; s < kSectionCount; ++s)
      for (size_t i = 0; i < report_.sections[size_t(s)].subreports.size(); ++i)
        checkFormula(report_.sections[size_t(s)].subreports[i].data,
                     QStringLiteral("sections/%1/subreports[%2]/selectionFormula")
                         .arg(QLatin1String(kSectionKeys[s]))
                         .arg(i));
  }

  ReportDefinition report_;
};

// The 1-based line and column (in characters) of the byte at an offset.
std::pair<int, int> LineAndColumn(const QByteArray& text, qsizetype offset) {
  // The caller passes the parser's offset less one, which may be -1, so it is brought into the
  // text first.
  offset = std::clamp<qsizetype>(offset, 0, text.size());
  const QByteArray before = text.left(offset);
  const qsizetype lineStart = before.lastIndexOf('\n') + 1;
  return {int(before.count('\n')) + 1, int(QString::fromUtf8(before.mid(lineStart)).size()) + 1};
}

[[noreturn]] void FailWithFile(const QString& text, const QString& path) {
  Fail(RPE_ERR_BAD_REPORT_FILE, NamingReportFile(text, path));
}

}  // namespace

std::shared_ptr<const ReportDefinition> ParseReport(const QByteArray& file, const QString& path) {
  // Editors may start a UTF-8 file with a byte-order mark, which JSON does not allow.
  const QByteArray json = file.startsWith("\xEF\xBB\xBF") ? file.mid(3) : file;
  QJsonParseError parseError;
  const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
  if (parseError.error != QJsonParseError::NoError) {
    // Qt's offset lies just past the character that broke the syntax.
    const auto [line, column] = LineAndColumn(json, parseError.offset - 1);
    FailWithFile(QStringLiteral("Report file is not valid JSON at line %1, column %2: %3")
                     .arg(line)
                     .arg(column)
                     .arg(parseError.errorString()),
                 path);
  }
  if (!document.isObject())
    FailWithFile(QStringLiteral("Report file does not hold a JSON object at its top level"), path);
  // A parsed QJsonObject holds each key once, so a repeat can be seen only in the text itself.
  if (const auto repeated = FirstRepeatedKey(json))
    FailWithFile(QStringLiteral("Report file has a key twice at %1").arg(*repeated), path);
  try {
    // Whatever error code the walk raised, the handler below replaces it with the bad report file
    // code and adds the path.
    return std::make_shared<const ReportDefinition>(ReportParser(path).parse(document.object()));
  } catch (const EngineError& error) {
    FailWithFile(error.text(), path);
  }
}

std::shared_ptr<const ReportDefinition> ReadReportFile(const QString& path) {
  if (path.isEmpty()) Fail(RPE_ERR_BAD_REPORT_FILE, QStringLiteral("Report file name is empty"));
  // The absolute path is stored in the report too, so it stays right if the working directory
  // changes later.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  return ParseReport(ReadReportFileBytes(absolute), absolute);
}

}  // namespace rpe
