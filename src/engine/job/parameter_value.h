#pragma once
// Parameter values between their three forms: the caller's value record
// (RpeValueInfo), the field record's 256 bytes, and the engine's QVariant.
//
// The 256 bytes, all others zero: number and currency a double at byte 0;
// boolean 0 or 1 at byte 0; date year, month, day and date-time year, month,
// day, hour, minute, second as 16-bit numbers from byte 0; time hour, minute,
// second likewise; a string as UTF-8 of at most 255 bytes and a zero byte.
#include <QVariant>
#include <cstdint>
#include <optional>

#include "engine/report/typed_value.h"
#include "rpe.h"

namespace rpe {

int16_t PfTypeOf(ValueType type);
ValueType ValueTypeOfPf(int16_t pfType);  // fails on an unknown type

// Each fails with RPE_ERR_BAD_PARAMETER on a value that does not fit, such as
// a date or time outside the calendar; a year below 1 is the empty date.
QVariant ValueFromInfo(const RpeValueInfo& info);
RpeValueInfo InfoFromValue(const QVariant& value, ValueType type);
QVariant DecodeValue(const unsigned char* bytes, ValueType type);
void EncodeValue(const QVariant& value, ValueType type, unsigned char* bytes);

// Copies UTF-8 text into a zero-terminated field of `size` bytes, cut at a
// character boundary when it does not fit.
void CopyText(const QString& text, char* field, size_t size);
// The text of a zero-terminated field of at most `size` bytes.
QString FieldText(const char* field, size_t size);

}  // namespace rpe
