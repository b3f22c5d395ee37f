#pragma once
// A report as its file describes it (see docs/report-file.md).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <array>
#include <optional>
#include <vector>

#include "engine/report/typed_value.h"

namespace rpe {

using FieldRef = formula::FieldRef;  // table is the table's alias, or its name

struct TableRef {
  QString name;
  QString alias;  // may be empty
  const QString& key() const { return alias.isEmpty() ? name : alias; }
};

// An inner join: from.table's row goes with to.table's rows where the fields are equal.
struct TableLink {
  FieldRef from;
  FieldRef to;
};

struct ReportField {
  FieldRef ref;
  QString heading;  // may hold {?Name}
  ValueType type = ValueType::String;
};

struct SortField {
  FieldRef ref;
  bool descending = false;
};

// Rows saved with the report: one value per report field, in field order.
using SavedRow = QVector<QVariant>;

// What a report or a subreport reads: its tables, fields, order and selection.
struct DataPart {
  std::vector<TableRef> tables;
  std::vector<TableLink> links;
  std::vector<ReportField> fields;
  std::vector<SortField> sort;
  QString selectionFormula;
  std::optional<std::vector<SavedRow>> savedData;

  // The index of a field among `fields`, or -1.
  int fieldIndex(const FieldRef& ref) const;
};

// A subreport's field that has to equal a field of the main report's record.
struct SubreportLink {
  FieldRef subreportField;
  FieldRef mainField;
};

struct SubreportDefinition {
  QString name;
  QString title;  // may hold {?Name}
  DataPart data;
  std::optional<SubreportLink> link;  // only in the details section
};

enum class SectionKind { ReportHeader = 0, Details = 1, ReportFooter = 2 };
constexpr int kSectionCount = 3;

struct Section {
  QStringList text;  // lines; may hold {?Name}
  std::vector<SubreportDefinition> subreports;
};

struct ParameterDefinition {
  QString name;
  QString prompt;
  ValueType type = ValueType::String;
  QVariant defaultValue;
  QVector<QVariant> defaultValues;
};

enum class SqlDriver { SQLite, PostgreSQL, ODBC };

struct DataSource {
  SqlDriver driver = SqlDriver::SQLite;
  QString server;  // SQLite: the database file; PostgreSQL: host[:port]; ODBC: DSN or connection string
  QString database;
  QString user;
};

struct ReportDefinition {
  QString filePath;  // absolute
  QString title;     // may hold {?Name}
  DataSource dataSource;
  DataPart data;
  std::vector<ParameterDefinition> parameters;
  std::array<Section, kSectionCount> sections;

  const SubreportDefinition* subreport(const QString& name) const;
};

}  // namespace rpe
