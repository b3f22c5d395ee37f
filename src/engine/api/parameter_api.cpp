// Parameter fields, their values and their lists of values.
#include "engine/api/api_call.h"
#include "engine/job/parameter_value.h"

using namespace rpe;

namespace {

// Returns a reference into the job, so changes made through it alter the job's own field. The
// lookup can throw and therefore belongs inside a Guarded body, where the functions here call it.
// Null names become empty texts.
ParameterField& FieldOf(RpeJob job, const char* name, const char* reportName) {
  return JobOf(job).parameter(name ? QString::fromUtf8(name) : QString(),
                              reportName ? QString::fromUtf8(reportName) : QString());
}

// A value of a list has to be of the field's type.
QVariant ListValue(const ParameterField& field, const RpeValueInfo* info) {
  const RpeValueInfo& value = Required(info, "Value record");
  // Compared before the conversion, because the record's own type decides how it is read. A number
  // record offered to a string field fails here and never reaches the list.
  if (value.valueType != PfTypeOf(field.type()))
    Fail(RPE_ERR_BAD_PARAMETER, QStringLiteral("Value record is of another type than the parameter field"));
  return ValueFromInfo(value);
}

void CheckIndex(const QVector<QVariant>& list, int16_t index) {
  // A list of 3 values accepts 0, 1 and 2; an empty list refuses every index.
  if (index < 0 || index >= list.size())
    Fail(RPE_ERR_BAD_ARGUMENT, QStringLiteral("Value %1 is not among the list's %2 values").arg(index).arg(list.size()));
}

// The lists of default and of current values are read and written alike.
using ValueList = QVector<QVariant> ParameterField::*;

// The pointer to member picks the list, so one body serves default and current values. An empty
// list gives 0, and -1 is kept for failure.
int16_t CountOf(RpeJob job, const char* name, const char* reportName, ValueList list) {
  return Guarded(job, int16_t(-1), [=] { return int16_t((FieldOf(job, name, reportName).*list).size()); });
}

RpeBool NthOf(RpeJob job, const char* name, const char* reportName, ValueList list, int16_t index,
              RpeValueInfo* value) {
  return Guarded(job, RpeBool(0), [=] {
    const ParameterField& field = FieldOf(job, name, reportName);
    Required(value, "Value record");
    // All checks come before the caller's record is written, so a refused index leaves it
    // unchanged.
    CheckIndex(field.*list, index);
    *value = InfoFromValue((field.*list)[index], field.type());
    return RpeBool(1);
  });
}

RpeBool AddTo(RpeJob job, const char* name, const char* reportName, ValueList list, const RpeValueInfo* value) {
  return Guarded(job, RpeBool(0), [=] {
    ParameterField& field = FieldOf(job, name, reportName);
    // If ListValue throws, nothing is appended. The value goes to the end of the list, and an
    // equal value already there is no obstacle.
    field.*list << ListValue(field, value);
    return RpeBool(1);
  });
}

}  // namespace

int16_t RpeGetNParameterFields(RpeJob job) {
  return Guarded(job, int16_t(-1), [job] { return JobOf(job).parameterCount(); });
}

RpeBool RpeGetNthParameterField(RpeJob job, int16_t n, RpeParameterFieldInfo* field) {
  return Guarded(job, RpeBool(0), [=] {
    Required(field, "Parameter field record");
    *field = JobOf(job).parameterField(n);
    return RpeBool(1);
  });
}

RpeBool RpeSetNthParameterField(RpeJob job, int16_t n, const RpeParameterFieldInfo* field) {
  return Guarded(job, RpeBool(0), [=] {
    // The null check happens while the arguments are evaluated, so setParameterField never sees a
    // missing record.
    JobOf(job).setParameterField(n, Required(field, "Parameter field record"));
    return RpeBool(1);
  });
}

RpeBool RpeConvertPFInfoToVInfo(const unsigned char* value, int16_t valueType, RpeValueInfo* valueInfo) {
  // No job takes part in the conversion, so errors are recorded under job 0; the same holds for
  // the reverse conversion.
  return Guarded(0, RpeBool(0), [=] {
    Required(value, "Field value");
    Required(valueInfo, "Value record");
    // The raw bytes do not tell their own type: valueType decides how DecodeValue reads them, so
    // it must be the type they were stored with.
    const ValueType type = ValueTypeOfPf(valueType);
    *valueInfo = InfoFromValue(DecodeValue(value, type), type);
    return RpeBool(1);
  });
}

RpeBool RpeConvertVInfoToPFInfo(const RpeValueInfo* valueInfo, int16_t* valueType, unsigned char* value) {
  return Guarded(0, RpeBool(0), [=] {
    const RpeValueInfo& info = Required(valueInfo, "Value record");
    Required(value, "Field value");
    const ValueType type = ValueTypeOfPf(info.valueType);
    EncodeValue(ValueFromInfo(info), type, value);
    // The type is optional output, and a null pointer skips it. It is written last, so a failed
    // encoding leaves it untouched.
    if (valueType) *valueType = info.valueType;
    return RpeBool(1);
  });
}

RpeBool RpeGetAllowPromptDialog(RpeJob job) {
  // 0 stands both for a prompt that is switched off and for a failed call. Guarded clears the
  // job's error first, so an error found afterwards belongs to this call.
  return Guarded(job, RpeBool(0), [job] { return RpeBool(JobOf(job).allowPrompt() ? 1 : 0); });
}

RpeBool RpeSetAllowPromptDialog(RpeJob job, RpeBool allow) {
  return Guarded(job, RpeBool(0), [=] {
    JobOf(job).setAllowPrompt(allow != 0);
    return RpeBool(1);
  });
}

int16_t RpeGetNParameterDefaultValues(RpeJob job, const char* name, const char* reportName) {
  return CountOf(job, name, reportName, &ParameterField::defaultValues);
}

RpeBool RpeGetNthParameterDefaultValue(RpeJob job, const char* name, const char* reportName, int16_t index,
                                       RpeValueInfo* value) {
  return NthOf(job, name, reportName, &ParameterField::defaultValues, index, value);
}

RpeBool RpeAddParameterDefaultValue(RpeJob job, const char* name, const char* reportName,
                                    const RpeValueInfo* value) {
  return AddTo(job, name, reportName, &ParameterField::defaultValues, value);
}

RpeBool RpeDeleteNthParameterDefaultValue(RpeJob job, const char* name, const char* reportName, int16_t index) {
  return Guarded(job, RpeBool(0), [=] {
    ParameterField& field = FieldOf(job, name, reportName);
    CheckIndex(field.defaultValues, index);
    // Later values move down by one: after deleting index 1 from A, B, C, value C has index 1. A
    // caller that empties the list should delete from the last index down, or delete index 0
    // repeatedly.
    field.defaultValues.removeAt(index);
    return RpeBool(1);
  });
}

int16_t RpeGetNParameterCurrentValues(RpeJob job, const char* name, const char* reportName) {
  return CountOf(job, name, reportName, &ParameterField::currentValues);
}

RpeBool RpeGetNthParameterCurrentValue(RpeJob job, const char* name, const char* reportName, int16_t index,
                                       RpeValueInfo* value) {
  return NthOf(job, name, reportName, &ParameterField::currentValues, index, value);
}

RpeBool RpeAddParameterCurrentValue(RpeJob job, const char* name, const char* reportName,
                                    const RpeValueInfo* value) {
  // Adds to the values already present; to replace them, call
  // RpeClearParameterCurrentValuesAndRanges first.
  return AddTo(job, name, reportName, &ParameterField::currentValues, value);
}

RpeBool RpeClearParameterCurrentValuesAndRanges(RpeJob job, const char* name, const char* reportName) {
  return Guarded(job, RpeBool(0), [=] {
    // Leaves the default values alone, and clearing an already empty list also succeeds.
    FieldOf(job, name, reportName).currentValues.clear();
    return RpeBool(1);
  });
}
