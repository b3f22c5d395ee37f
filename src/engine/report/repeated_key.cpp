#include "engine/report/repeated_key.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <vector>

#include "engine/report/json_reader.h"

namespace rpe {
namespace {

struct Container {
  bool isObject;
  QString path;
  QSet<QString> keys;  // objects: the keys seen so far
  qsizetype index = 0;  // arrays: the element being read
  QString key;          // objects: the key whose value is being read
};

// The end of the string that starts at `begin` (a quote), just past its closing quote.
qsizetype StringEnd(const QByteArray& json, qsizetype begin) {
  qsizetype i = begin + 1;
  while (i < json.size() && json[i] != '"') i += json[i] == '\\' ? 2 : 1;
  return i + 1;
}

// A key as JSON means it, escapes read.
QString KeyText(const QByteArray& quoted) {
  const QJsonArray wrapped = QJsonDocument::fromJson('[' + quoted + ']').array();
  return wrapped.isEmpty() ? QString() : wrapped.first().toString();
}

QString ValuePath(const Container& c) { return c.isObject ? ChildPath(c.path, c.key) : ElementPath(c.path, c.index); }

}  // namespace

std::optional<QString> FirstRepeatedKey(const QByteArray& json) {
  std::vector<Container> open;
  bool expectKey = false;
  for (qsizetype i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (c == '"') {
      const qsizetype end = StringEnd(json, i);
      if (expectKey) {
        Container& object = open.back();
        object.key = KeyText(json.mid(i, end - i));
        if (object.keys.contains(object.key)) return ChildPath(object.path, object.key);
        object.keys.insert(object.key);
        expectKey = false;
      }
      i = end - 1;
    } else if (c == '{' || c == '[') {
      const QString path = open.empty() ? QString() : ValuePath(open.back());
      open.push_back(Container{c == '{', path, {}, 0, {}});
      expectKey = c == '{';
    } else if (c == '}' || c == ']') {
      open.pop_back();
    } else if (c == ',' && !open.empty()) {
      if (open.back().isObject)
        expectKey = true;
      else
        ++open.back().index;
    }
  }
  return std::nullopt;
}

}  // namespace rpe
