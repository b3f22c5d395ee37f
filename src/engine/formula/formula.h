#pragma once
// The record-selection formula language: compiled against a report's fields
// and parameters, then either turned into a SQL WHERE clause with bound
// values or evaluated row by row.
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

namespace rpe::formula {

enum class Type { Number, Currency, Boolean, Date, DateTime, Time, String };

struct FieldRef {
  QString table;
  QString field;
  bool operator==(const FieldRef&) const = default;
};

// What a formula may refer to.
class Schema {
 public:
  virtual ~Schema() = default;
  virtual std::optional<Type> fieldType(const FieldRef& field) const = 0;
  // Whether the table exists at all; only sharpens the message for an
  // unknown field, so a schema may leave it as it is.
  virtual bool hasTable(const QString& /*table*/) const { return true; }
  virtual std::optional<Type> parameterType(const QString& name) const = 0;
  // The parameter's current value (QDate, QDateTime, QTime, double, bool, QString).
  // Read once, when the formula is compiled; a null QVariant is no value.
  virtual QVariant parameterValue(const QString& name) const = 0;
};

// One row's values, by field; a null QVariant is a database NULL.
using RowLookup = std::function<QVariant(const FieldRef&)>;

// ODBCMySql: ODBC to a MariaDB or MySQL server, whose FLOAT is single
// precision.
enum class SqlDialect { SQLite, PostgreSQL, ODBC, ODBCMySql };

struct SqlWhere {
  QString clause;            // "?" placeholders, in order; "1 = 1" selects all
  QVector<QVariant> values;  // the bound values
  // Set when the clause selects every wanted row and perhaps more, so that
  // each fetched row must still pass selects(): where the data source's own
  // collation decides a text match (ODBC), or where only some parts of a
  // conjunction translate (partial).
  bool recheck = false;
  bool partial = false;
};

struct CompileError {
  int position = 0;  // 1-based character position in the formula text
  QString message;   // says what is wrong; no full stop
};

class Formula {
 public:
  // Parses and type-checks; nullptr and *error on failure. An empty (or
  // blank) text selects every record.
  static std::unique_ptr<Formula> Compile(const QString& text, const Schema& schema,
                                          CompileError* error);
  virtual ~Formula() = default;

  // The fields the formula reads.
  virtual QVector<FieldRef> fields() const = 0;

  // The WHERE clause, when the formula translates, or some parts of its
  // top conjunction do; `column` gives the SQL expression of a field
  // (already quoted).
  virtual std::optional<SqlWhere> toSql(SqlDialect dialect,
                                        const std::function<QString(const FieldRef&)>& column) const = 0;

  // Whether a row is selected; a NULL makes a comparison false (and `not`
  // of it true). Values are read by the fields' declared types: from SQLite,
  // dates come as text "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" and "HH:MM:SS".
  virtual bool selects(const RowLookup& row) const = 0;
};

}  // namespace rpe::formula
