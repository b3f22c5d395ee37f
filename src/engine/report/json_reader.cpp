/*
 * Reads values out of a JSON object and throws an error with the key path when one is missing or
 * has the wrong type. The typed accessors all go through value(), which notes the key as known.
 * rejectUnknownKeys() therefore has to come after every key has been asked for, or it rejects
 * valid ones.
 */
#include "engine/report/json_reader.h"

#include <QRegularExpression>

#include "engine/report/engine_error.h"
#include "engine/report/message_text.h"
#include "rpe.h"

namespace rpe {

void ReportFileError(const QString& problem, const QString& path) {
  // Both texts go in with one arg() call, so a "%1" inside the problem is not taken for a
  // placeholder.
  Fail(RPE_ERR_BAD_REPORT_FILE, QStringLiteral("Report file %1 at %2").arg(problem, WithoutFullStops(path)));
}

// The top object has an empty path, so its keys get no leading slash: "fields", then "fields[2]",
// then "fields[2]/type".
QString ChildPath(const QString& path, const QString& key) {
  return path.isEmpty() ? key : path + u'/' + key;
}

QString ElementPath(const QString& path, qsizetype index) {
  return QStringLiteral("%1[%2]").arg(path).arg(index);
}

bool IsPlainIdentifier(const QString& name) {
  static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  return pattern.match(name).hasMatch();
}

JsonObjectReader::JsonObjectReader(QJsonObject object, QString path)
    : object_(std::move(object)), path_(std::move(path)) {}

std::optional<QJsonValue> JsonObjectReader::value(const QString& key) {
  // Noted whether or not the key is present, so asking for an optional key is enough to allow it.
  known_.insert(key);
  const auto it = object_.constFind(key);
  if (it == object_.constEnd()) return std::nullopt;
  return *it;
}

std::optional<QString> JsonObjectReader::optionalString(const QString& key) {
  const auto read = value(key);
  if (!read) return std::nullopt;
  // A key holding null is present but no string, so it fails here instead of counting as absent.
  if (!read->isString()) ReportFileError(QStringLiteral("has a wrong value (a text is expected)"), pathOf(key));
  return read->toString();
}

QString JsonObjectReader::string(const QString& key) {
  const auto read = optionalString(key);
  if (!read) ReportFileError(QStringLiteral("lacks a required value"), pathOf(key));
  return *read;
}

QString JsonObjectReader::stringOr(const QString& key, const QString& fallback) {
  // The fallback stands in for an absent key only; an empty string is returned as it is.
  return optionalString(key).value_or(fallback);
}

QString JsonObjectReader::identifier(const QString& key) {
  const QString name = string(key);
  if (!IsPlainIdentifier(name))
    ReportFileError(QStringLiteral("has a name that is not a plain identifier (letters, digits and _)"),
                    pathOf(key));
  return name;
}

std::optional<QJsonArray> JsonObjectReader::optionalArray(const QString& key) {
  const auto read = value(key);
  if (!read) return std::nullopt;
  if (!read->isArray()) ReportFileError(QStringLiteral("has a wrong value (a list is expected)"), pathOf(key));
  return read->toArray();
}

std::optional<QJsonObject> JsonObjectReader::optionalObject(const QString& key) {
  const auto read = value(key);
  if (!read) return std::nullopt;
  if (!read->isObject()) ReportFileError(QStringLiteral("has a wrong value (an object is expected)"), pathOf(key));
  return read->toObject();
}

void JsonObjectReader::rejectUnknownKeys() const {
  for (auto it = object_.constBegin(); it != object_.constEnd(); ++it)
    if (!known_.contains(it.key())) ReportFileError(QStringLiteral("has an unknown key"), pathOf(it.key()));
}

// An index outside the array gives an undefined value, which fails as a non-object. The reader
// returned has its own set of known keys, so it needs its own rejectUnknownKeys().
JsonObjectReader ObjectElement(const QJsonArray& array, qsizetype index, const QString& arrayPath) {
  const QString path = ElementPath(arrayPath, index);
  if (!array.at(index).isObject()) ReportFileError(QStringLiteral("has a wrong value (an object is expected)"), path);
  return JsonObjectReader(array.at(index).toObject(), path);
}

}  // namespace rpe
