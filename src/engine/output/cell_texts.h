#pragma once
// One record's cells as UTF-8 texts, written one after another into a buffer
// that keeps its memory from record to record: the road of a record from the
// database to the output holds no string per cell.
#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace rpe {

class CellTexts {
 public:
  // Starts the next record.
  void clear() {
    bytes_.truncate(0);
    ends_.clear();
  }
  // An empty cell (NULL).
  void close() { ends_.push_back(bytes_.size()); }
  // A cell from UTF-8 text, which must be valid.
  void append(QByteArrayView text) {
    bytes_.append(text);
    close();
  }
  // A cell from UTF-16, in the bytes QString::toUtf8 gives for it (a
  // surrogate without its partner as '?'), without a string between.
  void append(QStringView text);

  qsizetype size() const { return qsizetype(ends_.size()); }
  QByteArrayView at(qsizetype i) const {
    const qsizetype start = i == 0 ? 0 : ends_[size_t(i - 1)];
    return QByteArrayView(bytes_).sliced(start, ends_[size_t(i)] - start);
  }
  QStringList toStrings() const;

 private:
  QByteArray bytes_;
  std::vector<qsizetype> ends_;
};

}  // namespace rpe
