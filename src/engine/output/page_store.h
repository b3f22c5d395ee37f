#pragma once
#include <QList>
#include <QPicture>
#include <QString>
#include <QTemporaryFile>

namespace rpe {

// The laid-out pages of a report, spooled compressed to a temporary file so
// that a long report holds no more than one page in memory.
class PageStore {
 public:
  // Starts an empty set of pages; false with *error when no spool file can be made.
  bool reset(QString* error);
  bool add(const QPicture& page);
  void clear();

  QString errorString() const { return file_.errorString(); }
  int count() const { return int(offsets_.size()); }
  // An empty picture when the page cannot be read back.
  QPicture page(int index) const;

 private:
  mutable QTemporaryFile file_;
  QList<qint64> offsets_;
};

}  // namespace rpe
