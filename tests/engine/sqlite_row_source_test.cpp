// SQLite rows read through SQLite's own interface give what they gave
// through Qt's driver: the same texts in the report, and the same values for
// the selection and a subreport's link, for every kind of stored value in a
// field of every type.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "engine/data/connection.h"
#include "engine/data/row_source.h"
#include "engine/data/select_query.h"
#include "engine/data/sqlite_row_source.h"
#include "engine_fixtures.h"

using namespace rpe;

namespace {

// One stored value per row, of every kind SQLite keeps: NULL, integers,
// reals, texts in and out of the documented date forms, text that is not
// UTF-8, texts with control characters, blobs.
const char kValuesSql[] = R"sql(
CREATE TABLE v (id INTEGER PRIMARY KEY, x);
INSERT INTO v (x) VALUES (NULL), (0), (-1), (42), (999999999999999), (1000000000000000), (-1000000000000000),
  (9007199254740993), (9223372036854775807), (-9223372036854775808),
  (0.5), (-0.0), (0.125), (-0.125), (2.675), (1e20), (1e-5), (5.0), (-7.0), (1e15), (123456789.125), (1e308 * 10),
  ('abc'), (''), ('12.5'), ('7'), ('2024-03-01'), ('2024-3-1'), ('2024-02-30'), ('0000-01-01'),
  ('2024-03-01 10:30:00'), ('2024-03-01T10:30:00'), ('10:30:00'), ('25:00:00'), ('10:30'), (' 2024-03-01'),
  ('true'), ('yes'), ('T'), ('False'), ('Ärger & <Söhne> "q"'), ('日本語'), ('😀'),
  (CAST(X'C328' AS TEXT)), (CAST(X'EDA080' AS TEXT)), ('a' || char(0) || 'b'), (char(128) || char(159) || char(7)),
  (X'00FF'), (X'414243');
)sql";

class SqliteRowSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    database_ = dir_.filePath(QStringLiteral("values.db"));
    engine_test::MakeDatabase(database_, QString::fromUtf8(kValuesSql));
    part_.tables.push_back({QStringLiteral("v"), QString()});
    for (const ValueType type : {ValueType::Number, ValueType::Currency, ValueType::Boolean, ValueType::Date,
                                 ValueType::DateTime, ValueType::Time, ValueType::String})
      part_.fields.push_back({{QStringLiteral("v"), QStringLiteral("x")}, QString(), type});
    part_.sort.push_back({{QStringLiteral("v"), QStringLiteral("id")}, false});
  }

  QTemporaryDir dir_;
  QString database_;
  DataPart part_;
};

TEST_F(SqliteRowSourceTest, ReadsWhatQtsDriverReads) {
  const Connection connection(ConnectionTarget{SqlDriver::SQLite, database_, {}, {}, {}}, 1);
  const QSqlDriver& driver = *connection.database().driver();
  QueryRowSource viaQt(connection, part_, BuildSelect(part_, driver, nullptr, nullptr));
  SqliteRowSource own(connection, part_, BuildSelect(part_, driver, nullptr, nullptr));
  viaQt.start({});
  own.start({});
  CellTexts expected, written;
  int rows = 0;
  while (viaQt.next()) {
    ASSERT_TRUE(own.next()) << "row " << rows;
    viaQt.cellTexts(part_, expected);
    own.cellTexts(part_, written);
    ASSERT_EQ(written.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
      EXPECT_EQ(written.at(i).toByteArray().toHex(), expected.at(i).toByteArray().toHex())
          << "row " << rows << ", field of type " << int(part_.fields[size_t(i)].type) << ": "
          << viaQt.record().raw[i].toString().toStdString();
    for (qsizetype i = 0; i < expected.size(); ++i) {
      const QVariant& read = viaQt.record().raw[i];
      // Qt's driver gives a NULL as a null value of the column's declared type.
      if (read.isNull())
        EXPECT_TRUE(own.record().raw[i].isNull()) << "row " << rows;
      else
        EXPECT_EQ(own.record().raw[i], read) << "row " << rows;
    }
    EXPECT_EQ(own.record().typed, viaQt.record().typed) << "row " << rows;
    ++rows;
  }
  EXPECT_FALSE(own.next());
  EXPECT_GT(rows, 40);
}

// A linked subreport's run binds the main record's value, as Qt's driver did.
TEST_F(SqliteRowSourceTest, BindsTheLinkValue) {
  const Connection connection(ConnectionTarget{SqlDriver::SQLite, database_, {}, {}, {}}, 1);
  const FieldRef x{QStringLiteral("v"), QStringLiteral("x")};
  const SelectQuery query = BuildSelect(part_, *connection.database().driver(), nullptr, &x);
  SqliteRowSource own(connection, part_, query);
  for (const QVariant& link : {QVariant(qlonglong(42)), QVariant(0.125), QVariant(QStringLiteral("Ärger & <Söhne> \"q\"")),
                               QVariant(QByteArray("ABC"))}) {
    own.start({link, link});
    ASSERT_TRUE(own.next()) << link.toString().toStdString();
    EXPECT_EQ(own.record().raw[6], link);
    EXPECT_FALSE(own.next());
  }
}

}  // namespace
