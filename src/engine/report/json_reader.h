#pragma once
// Reading a report file's JSON with the key path of every value at hand, so
// that an error can say where it is (fields[2]/type).
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <optional>

namespace rpe {

// Fails with the report-file error "Report file <problem> at <path>".
[[noreturn]] void ReportFileError(const QString& problem, const QString& path);

QString ChildPath(const QString& path, const QString& key);
QString ElementPath(const QString& path, qsizetype index);

// Whether a name is a plain identifier: a letter or "_", then letters, digits or "_".
bool IsPlainIdentifier(const QString& name);

class JsonObjectReader {
 public:
  JsonObjectReader(QJsonObject object, QString path);

  const QString& path() const { return path_; }
  QString pathOf(const QString& key) const { return ChildPath(path_, key); }

  // nullopt when the key is absent; wrong types fail.
  std::optional<QJsonValue> value(const QString& key);
  std::optional<QString> optionalString(const QString& key);
  QString string(const QString& key);  // required
  QString stringOr(const QString& key, const QString& fallback);
  QString identifier(const QString& key);  // required, a plain identifier
  std::optional<QJsonArray> optionalArray(const QString& key);
  std::optional<QJsonObject> optionalObject(const QString& key);

  // Fails on the first key that no accessor asked for.
  void rejectUnknownKeys() const;

 private:
  QJsonObject object_;
  QString path_;
  QSet<QString> known_;
};

// An array element that has to be an object.
JsonObjectReader ObjectElement(const QJsonArray& array, qsizetype index, const QString& arrayPath);

}  // namespace rpe
