/*
 * Delivers a part's records one at a time, from a Qt query or from saved rows. A caller runs
 * start, then next until it returns false, and reads the current record through record or
 * cellTexts in between; start may be called again with another link value. Database values are
 * kept raw and converted to their fields' types only on demand. DatabaseRowSource chooses the
 * source by the connection's driver.
 */
#include "engine/data/row_source.h"

#include <QSqlError>

#include "engine/data/sqlite_row_source.h"
#include "engine/report/engine_error.h"
#include "engine/report/typed_value.h"
#include "rpe.h"

namespace rpe {

// Connection and part are held by reference and must outlive the source. The query selects one
// column per field in field order, so one index serves the query, the record and part.fields.
QueryRowSource::QueryRowSource(const Connection& connection, const DataPart& part, SelectQuery query)
    : connection_(connection), part_(part), select_(std::move(query)), query_(connection.database()) {
  // Has to precede prepare; it spares the driver from keeping rows already read.
  query_.setForwardOnly(true);
  if (!query_.prepare(select_.sql)) fail("prepared");
  record_.raw.resize(qsizetype(part.fields.size()));
  record_.typed.resize(qsizetype(part.fields.size()));
}

void QueryRowSource::fail(const char* step) const {
  const QSqlError error = query_.lastError();
  Fail(RPE_ERR_DATABASE, QStringLiteral("Database query cannot be %1: %2")
                             .arg(QLatin1String(step), connection_.cleanMessage(error.databaseText().isEmpty()
                                                                                    ? error.driverText()
                                                                                    : error.databaseText())));
}

void QueryRowSource::start(const LinkValue& link) {
  // Lets go of the previous result but keeps the prepared statement, which is then run again with
  // new values.
  query_.finish();
  int position = 0;
  // The link value is bound first because BuildSelect writes its placeholder ahead of those of the
  // selection.
  if (select_.hasLinkPlaceholder) query_.bindValue(position++, connection_.bindable(link.raw));
  for (const QVariant& value : select_.values) query_.bindValue(position++, connection_.bindable(value));
  if (!query_.exec()) fail("run");
}

bool QueryRowSource::next() {
  if (!query_.next()) {
    // QSqlQuery::next returns false both at the end and on a failure; only the error tells them
    // apart.
    if (query_.lastError().isValid()) fail("read");
    return false;
  }
  for (qsizetype i = 0; i < record_.raw.size(); ++i) record_.raw[i] = query_.value(int(i));
  // The typed values still belong to the previous record until record() makes them anew.
  typedMade_ = false;
  return true;
}

const Record& QueryRowSource::record() const {
  if (!typedMade_) {
    for (qsizetype i = 0; i < record_.raw.size(); ++i)
      record_.typed[i] = ValueFromDatabase(record_.raw[i], part_.fields[size_t(i)].type);
    typedMade_ = true;
  }
  return record_;
}

void QueryRowSource::cellTexts(const DataPart& part, CellTexts& cells) const {
  if (typedMade_) return RowSource::cellTexts(part, cells);  // read by type already, for the selection
  cells.clear();
  for (qsizetype i = 0; i < record_.raw.size(); ++i) AppendCellText(cells, record_.raw[i], part.fields[size_t(i)].type);
}

void AppendCellText(CellTexts& cells, const QVariant& raw, const QVariant& typed, ValueType type) {
  // A value that was read but has no typed form, such as a text "n/a" whose conversion to a number
  // gives null, is shown as it stands. A database NULL goes to FormatValue.
  const bool unreadable = typed.isNull() && raw.isValid() && !raw.isNull();
  cells.append((unreadable ? raw.toString() : FormatValue(typed, type)).toUtf8());
}

void AppendCellText(CellTexts& cells, const QVariant& raw, ValueType type) {
  // A shortcut past conversion and the UTF-8 copy. The cast is valid only because the type test
  // has shown that the variant holds a QString.
  if (type == ValueType::String && raw.typeId() == QMetaType::QString && !raw.isNull()) {
    cells.append(QStringView(*static_cast<const QString*>(raw.constData())));
    return;
  }
  AppendCellText(cells, raw, ValueFromDatabase(raw, type), type);
}

std::unique_ptr<RowSource> DatabaseRowSource(const Connection& connection, const DataPart& part, SelectQuery query) {
  if (connection.driver() == SqlDriver::SQLite)
    return std::make_unique<SqliteRowSource>(connection, part, std::move(query));
  return std::make_unique<QueryRowSource>(connection, part, std::move(query));
}

void RowSource::cellTexts(const DataPart& part, CellTexts& cells) const {
  const Record& values = record();
  cells.clear();
  for (qsizetype i = 0; i < values.typed.size(); ++i)
    AppendCellText(cells, values.raw[i], values.typed[i], part.fields[size_t(i)].type);
}

SavedRowSource::SavedRowSource(const std::vector<SavedRow>& rows, int linkIndex)
    : rows_(rows), linkIndex_(linkIndex) {}

void SavedRowSource::start(const LinkValue& link) {
  linkValue_ = link.typed;
  nextRow_ = 0;
}

bool SavedRowSource::next() {
  while (nextRow_ < rows_.size()) {
    const SavedRow& row = rows_[nextRow_++];
    // With linkIndex_ -1 every row passes. A null link value matches no row, as "= NULL" does in
    // SQL; for a link value of 7, rows holding 5, 7 and null yield just the second.
    if (linkIndex_ >= 0 && !(linkValue_.isValid() && !linkValue_.isNull() && row[linkIndex_] == linkValue_))
      continue;
    record_.raw = row;
    record_.typed = row;
    return true;
  }
  return false;
}

}  // namespace rpe
