/*
 * Writes pages one after another to a temporary file and reads them back by index, using the start
 * offsets kept in offsets_. The file has to be opened by reset() before add() can succeed.
 */
#include "engine/output/page_store.h"

#include <QDataStream>
#include <QDir>

namespace rpe {

bool PageStore::reset(QString* error) {
  offsets_.clear();
  if (file_.isOpen()) {
    if (file_.resize(0) && file_.seek(0)) return true;
    file_.close();
  }
  if (file_.open()) return true;
  *error = QStringLiteral("Cannot lay out the pages: no temporary file in %1 (%2)")
               .arg(QDir::tempPath(), file_.errorString());
  return false;
}

bool PageStore::add(const QPicture& page) {
  // Reading a page moves the file position, so each new page first seeks back to the end.
  if (!file_.isOpen() || !file_.seek(file_.size())) return false;
  const qint64 offset = file_.pos();
  QDataStream out(&file_);
  out << page;
  if (out.status() != QDataStream::Ok) return false;
  // Recorded only once the stream reports no error, so count() leaves out a page that failed.
  offsets_.append(offset);
  return true;
}

void PageStore::clear() {
  offsets_.clear();
  if (file_.isOpen()) file_.resize(0);
}

QPicture PageStore::page(int index) const {
  QPicture picture;
  if (index < 0 || index >= count() || !file_.seek(offsets_[index])) return picture;
  QDataStream in(&file_);
  in >> picture;
  if (in.status() != QDataStream::Ok) return QPicture();
  return picture;
}

}  // namespace rpe
