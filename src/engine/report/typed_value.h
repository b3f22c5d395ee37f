#pragma once
// The seven value types of report fields and parameters, and how a value of
// each is read from a report file or a database and shown.
//
// In memory a value is a QVariant holding: double or, for a whole number
// read as one from a database, qlonglong (number, currency), bool,
// QDate, QDateTime (in UTC, so that no local-time gap can swallow one),
// QTime or QString. An invalid QVariant is a database NULL; a null QDate or
// QDateTime is the empty date.
#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <optional>

#include "engine/formula/formula.h"

namespace rpe {

using ValueType = formula::Type;

// "number", "currency", "boolean", "date", "datetime", "time", "string".
std::optional<ValueType> ValueTypeFromName(const QString& name);
QString ValueTypeNames();  // the accepted names, for messages

QDateTime MakeDateTime(const QDate& date, const QTime& time);

// A value in its report-file form: a JSON number, true or false, or a text
// ("YYYY-MM-DD", "YYYY-MM-DDTHH:MM:SS", "HH:MM:SS"; "" is the empty date).
// JSON null is NULL when allowNull. nullopt when the value does not fit.
std::optional<QVariant> ValueFromJson(const QJsonValue& json, ValueType type, bool allowNull);

// A value as a database driver gives it; invalid when it does not fit the type.
QVariant ValueFromDatabase(const QVariant& raw, ValueType type);

// The text a report shows for a value; "" for NULL and the empty date.
QString FormatValue(const QVariant& value, ValueType type);

}  // namespace rpe
