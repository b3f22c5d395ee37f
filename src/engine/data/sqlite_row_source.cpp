/*
 * Steps one prepared SQLite statement through the rows of a report part and gives each row out as
 * cell texts or as QVariants. The constructor compiles the statement, start rewinds it and binds
 * the values of a run, and next moves to a row. record and cellTexts read the row the statement
 * stands on, so they need a next that returned true. Texts come straight from SQLite where they
 * can, while the QVariant record is built on first request and kept until the next step.
 */
#include "engine/data/sqlite_row_source.h"

#include <sqlite3.h>

#include <QByteArrayView>
#include <QSqlDriver>
#include <charconv>
#include <cmath>

#include "engine/report/engine_error.h"
#include "engine/report/typed_value.h"
#include "rpe.h"

namespace rpe {
namespace {

// Qt wraps the native handle in a QVariant, and its type name tells whether it holds a sqlite3
// pointer; if not, the result is null and the constructor reports it. The connection keeps owning
// the handle.
sqlite3* HandleOf(const Connection& connection) {
  const QVariant handle = connection.database().driver()->handle();
  if (qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(handle.constData());
}

void AppendInteger(CellTexts& cells, qint64 value) {
  // The longest qint64, -9223372036854775808, takes 20 characters, so the conversion cannot run
  // out of room.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  cells.append(QByteArrayView(digits, end - digits));
}

}  // namespace

// Keeps references to the connection and the part, so both must outlive this object. The query is
// moved into select_, so the body reads the SQL from there and not from the parameter.
SqliteRowSource::SqliteRowSource(const Connection& connection, const DataPart& part, SelectQuery query)
    : connection_(connection), part_(part), database_(HandleOf(connection)), select_(std::move(query)),
      columns_(int(part.fields.size())) {
  if (!database_) Fail(RPE_ERR_DATABASE, QStringLiteral("SQLite database cannot be read: the connection has no handle"));
  const QByteArray sql = select_.sql.toUtf8();
  if (sqlite3_prepare_v2(database_, sql.constData(), int(sql.size()), &statement_, nullptr) != SQLITE_OK)
    fail("prepared");
  record_.raw.resize(columns_);
  record_.typed.resize(columns_);
}

SqliteRowSource::~SqliteRowSource() { sqlite3_finalize(statement_); }

// `step` completes the words "cannot be". The text is the connection's latest error, so call this
// before any other SQLite call on it.
void SqliteRowSource::fail(const char* step) const {
  Fail(RPE_ERR_DATABASE,
       QStringLiteral("Database query cannot be %1: %2")
           .arg(QLatin1String(step), connection_.cleanMessage(QString::fromUtf8(sqlite3_errmsg(database_)))));
}

// As Qt's driver binds each kind of value.
void SqliteRowSource::bind(int position, const QVariant& value) {
  int result = SQLITE_OK;
  if (!value.isValid() || value.isNull()) {
    result = sqlite3_bind_null(statement_, position);
  } else {
    switch (value.typeId()) {
      case QMetaType::Bool:
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::ULongLong:
        result = sqlite3_bind_int64(statement_, position, value.toLongLong());
        break;
      case QMetaType::Double:
        result = sqlite3_bind_double(statement_, position, value.toDouble());
        break;
      case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes now; they belong to a local that is gone
        // before the statement runs.
        result = sqlite3_bind_blob(statement_, position, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
      }
      default: {
        const QString text = value.toString();
        // The length is in bytes: a text of 5 UTF-16 units is passed as 10.
        result = sqlite3_bind_text16(statement_, position, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
      }
    }
  }
  if (result != SQLITE_OK) fail("run");
}

void SqliteRowSource::start(const LinkValue& link) {
  // SQLite refuses to bind while a statement is being stepped, so the reset comes first. A reset
  // keeps the old bindings, hence the separate clearing.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
  int position = 1;
  // With a link and two formula values, the link takes position 1 and the values 2 and 3.
  if (select_.hasLinkPlaceholder) bind(position++, link.raw);
  for (const QVariant& value : select_.values) bind(position++, value);
}

bool SqliteRowSource::next() {
  // Dropped before the step, so that the previous row's record is not given out for the new row.
  recordMade_ = false;
  const int step = sqlite3_step(statement_);
  if (step == SQLITE_ROW) return true;
  if (step != SQLITE_DONE) fail("read");
  return false;
}

// As Qt's driver reads each kind of value.
QVariant SqliteRowSource::rawValue(int column) const {
  // SQLite types each value rather than the column, so one column may take different branches from
  // row to row.
  switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_INTEGER:
      return qlonglong(sqlite3_column_int64(statement_, column));
    case SQLITE_FLOAT:
      return sqlite3_column_double(statement_, column);
    case SQLITE_TEXT: {
      const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(statement_, column));
      return QString::fromUtf16(text, sqlite3_column_bytes16(statement_, column) / 2);
    }
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
      return QByteArray(bytes, sqlite3_column_bytes(statement_, column));
    }
    default:
      return QVariant();
  }
}

const Record& SqliteRowSource::record() const {
  // The reference given out is to a single record that later rows overwrite.
  if (!recordMade_) {
    for (int i = 0; i < columns_; ++i) {
      record_.raw[i] = rawValue(i);
      record_.typed[i] = ValueFromDatabase(record_.raw[i], part_.fields[size_t(i)].type);
    }
    recordMade_ = true;
  }
  return record_;
}

// The texts that FormatValue gives, written from the stored value where
// that is what it amounts to; every other value takes the general road.
bool SqliteRowSource::appendOwnText(int column, ValueType type, CellTexts& cells) const {
  // Returning false must leave `cells` untouched, since cellTexts then writes the cell itself.
  const int kind = sqlite3_column_type(statement_, column);
  if (kind == SQLITE_NULL) {
    cells.close();
    return true;
  }
  if (kind == SQLITE_TEXT && (type == ValueType::String || type == ValueType::Date ||
                              type == ValueType::DateTime || type == ValueType::Time)) {
    // A date text in its one documented form is shown as it is, and one in
    // any other is shown as it stands: either way the stored text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    const QByteArrayView bytes(text, sqlite3_column_bytes(statement_, column));
    if (!bytes.isValidUtf8()) return false;
    cells.append(bytes);
    return true;
  }
  if (kind == SQLITE_INTEGER || kind == SQLITE_FLOAT) {
    const bool whole = kind == SQLITE_INTEGER;
    const qint64 integer = whole ? sqlite3_column_int64(statement_, column) : 0;
    const double number = whole ? double(integer) : sqlite3_column_double(statement_, column);
    if (!std::isfinite(number)) return false;
    switch (type) {
      case ValueType::String:
        if (!whole) return false;
        AppendInteger(cells, integer);
        return true;
      case ValueType::Number:
        // Whole numbers of 15 digits at most are written as themselves,
        // fractions with 15 significant digits.
        if (whole) {
          // 999999999999999 is still written here; 1000000000000000 takes the general road.
          if (integer <= -1000000000000000LL || integer >= 1000000000000000LL) return false;
          AppendInteger(cells, integer);
          return true;
        }
        if (number == std::trunc(number)) return false;
        // 15 digits hide the binary remainder: 0.30000000000000004 is written as 0.3.
        cells.append(QByteArray::number(number, 'g', 15));
        return true;
      case ValueType::Currency:
        cells.append(QByteArray::number(number, 'f', 2));
        return true;
      case ValueType::Boolean:
        cells.append(number != 0 ? "True" : "False");
        return true;
      default:
        return false;
    }
  }
  return false;
}

void SqliteRowSource::cellTexts(const DataPart& part, CellTexts& cells) const {
  cells.clear();
  for (int i = 0; i < columns_; ++i) {
    const ValueType type = part.fields[size_t(i)].type;
    if (appendOwnText(i, type, cells)) continue;
    // A record already made is reused; otherwise one value is converted without filling the cache.
    if (recordMade_)
      AppendCellText(cells, record_.raw[i], record_.typed[i], type);
    else
      AppendCellText(cells, rawValue(i), type);
  }
}

}  // namespace rpe
