/*
 * Appends each page to one spool file as a compressed block and remembers where it starts, so
 * pages can be read back in any order.
 */
#include "engine/output/page_store.h"

#include <QDataStream>
#include <QDir>

namespace rpe {

bool PageStore::reset(QString* error) {
  offsets_.clear();
  if (file_.isOpen()) {
    // Resizing leaves the file position where it was, so it is moved back as well.
    if (file_.resize(0) && file_.seek(0)) return true;
    file_.close();
  }
  if (file_.open()) return true;
  *error = QStringLiteral("Cannot lay out the pages: no temporary file in %1 (%2)")
               .arg(QDir::tempPath(), file_.errorString());
  return false;
}

bool PageStore::add(const QPicture& page) {
  // page() moves the same file position, so each write first returns to the end.
  if (!file_.isOpen() || !file_.seek(file_.size())) return false;
  const qint64 offset = file_.pos();
  // Pages compress some tenfold: each text on them carries its font.
  QDataStream out(&file_);
  out << qCompress(QByteArray::fromRawData(page.data(), int(page.size())), 1);
  if (out.status() != QDataStream::Ok) return false;
  // Recorded only after a good write, so count() leaves out a page that failed.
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
  QByteArray packed;
  in >> packed;
  const QByteArray data = qUncompress(packed);
  if (in.status() != QDataStream::Ok || data.isEmpty()) return QPicture();
  picture.setData(data.constData(), uint(data.size()));
  return picture;
}

}  // namespace rpe
