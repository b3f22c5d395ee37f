#pragma once
// The records of a report part from SQLite, read through SQLite's own C
// interface on the part's connection: texts come as the UTF-8 they are kept
// in and numbers as numbers, and the texts a record shows are written from
// them straight away. The record's values as QVariants, as Qt's driver gives
// them, are made only when the selection or a subreport's link asks.
#include "engine/data/row_source.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rpe {

class SqliteRowSource : public RowSource {
 public:
  SqliteRowSource(const Connection& connection, const DataPart& part, SelectQuery query);
  ~SqliteRowSource() override;
  SqliteRowSource(const SqliteRowSource&) = delete;
  SqliteRowSource& operator=(const SqliteRowSource&) = delete;

  void start(const LinkValue& link) override;
  bool next() override;
  const Record& record() const override;
  void cellTexts(const DataPart& part, CellTexts& cells) const override;

 private:
  [[noreturn]] void fail(const char* step) const;
  void bind(int position, const QVariant& value);
  QVariant rawValue(int column) const;
  // False where the text is not the column's own bytes; the general road
  // writes it then.
  bool appendOwnText(int column, ValueType type, CellTexts& cells) const;

  const Connection& connection_;
  const DataPart& part_;
  sqlite3* database_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
  SelectQuery select_;
  int columns_ = 0;
  mutable Record record_;
  mutable bool recordMade_ = false;
};

}  // namespace rpe
