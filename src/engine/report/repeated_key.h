#pragma once
// JSON lets an object name a key twice and Qt keeps the last value without a
// word; in a report file that hides a mistake, so it is looked for.
#include <QByteArray>
#include <QString>
#include <optional>

namespace rpe {

// The key path (as the report file's messages write it) of the first key that
// its object names a second time; nullopt when there is none. `json` has
// already been parsed as valid JSON.
std::optional<QString> FirstRepeatedKey(const QByteArray& json);

}  // namespace rpe
