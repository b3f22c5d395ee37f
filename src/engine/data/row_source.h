#pragma once
// The records of a report part, one at a time: from the database through a
// forward-only query, or from the rows saved with the report.
#include <QSqlQuery>
#include <QVariant>
#include <QVector>
#include <memory>
#include <vector>

#include "engine/data/connection.h"
#include "engine/data/select_query.h"
#include "engine/output/cell_texts.h"
#include "engine/report/report_definition.h"

namespace rpe {

// One record: the part's fields in order, as read and as typed values.
struct Record {
  QVector<QVariant> raw;
  QVector<QVariant> typed;
};

// The main report's value that a linked subreport's records have to match.
struct LinkValue {
  QVariant raw;    // as the database gave it, for binding
  QVariant typed;  // for comparing with saved rows
};

// Appends the text a report shows for a value (`raw` as read, `typed` as
// read by the field's type): FormatValue's, or, for a value that does not
// read as its type, the value as it stands.
void AppendCellText(CellTexts& cells, const QVariant& raw, const QVariant& typed, ValueType type);
// The same for `raw` alone: a text of a String field is written as it is.
void AppendCellText(CellTexts& cells, const QVariant& raw, ValueType type);

// The records of a part read from a database: through SQLite's own
// interface for SQLite, through Qt's driver for the others.
class RowSource;
std::unique_ptr<RowSource> DatabaseRowSource(const Connection& connection, const DataPart& part, SelectQuery query);

class RowSource {
 public:
  virtual ~RowSource() = default;
  // Starts (again) from the first record; `link` for a linked part.
  virtual void start(const LinkValue& link) = 0;
  // The next record, or false at the end; a database failure is an EngineError.
  virtual bool next() = 0;
  virtual const Record& record() const = 0;
  // The texts the report shows for the record's fields (of `part`): each
  // value as FormatValue writes it, and one that does not read as its
  // field's type as it stands.
  virtual void cellTexts(const DataPart& part, CellTexts& cells) const;
};

class QueryRowSource : public RowSource {
 public:
  QueryRowSource(const Connection& connection, const DataPart& part, SelectQuery query);
  void start(const LinkValue& link) override;
  bool next() override;
  // The values as read by their fields' types are made when asked for: the
  // texts of the report need them for some types only.
  const Record& record() const override;
  void cellTexts(const DataPart& part, CellTexts& cells) const override;

 private:
  [[noreturn]] void fail(const char* step) const;

  const Connection& connection_;
  const DataPart& part_;
  SelectQuery select_;
  QSqlQuery query_;
  mutable Record record_;
  mutable bool typedMade_ = false;
};

class SavedRowSource : public RowSource {
 public:
  // `linkIndex`: the field that has to equal the link value, or -1.
  SavedRowSource(const std::vector<SavedRow>& rows, int linkIndex);
  void start(const LinkValue& link) override;
  bool next() override;
  const Record& record() const override { return record_; }

 private:
  const std::vector<SavedRow>& rows_;
  int linkIndex_;
  QVariant linkValue_;
  size_t nextRow_ = 0;
  Record record_;
};

}  // namespace rpe
