#pragma once
// One record's cells as UTF-8 texts, written one after another into a buffer
// that keeps its memory from record to record: the road of a record from the
// database to the output holds no string per cell.
#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <vector>

namespace rpe {

class CellTexts {
 public:
  // Starts the next record.
  void clear() {
    bytes_.truncate(0);
    ends_.clear();
  }
  // The buffer the next cell's text is appended to; close() ends the cell.
  // The texts are valid UTF-8.
  QByteArray& bytes() { return bytes_; }
  void close() { ends_.push_back(bytes_.size()); }
  void append(QByteArrayView text) {
    bytes_.append(text);
    close();
  }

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
