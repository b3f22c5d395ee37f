#pragma once
// A file written in the place of the one a name leads to (see
// export_target.h), which it replaces only once it is complete: until then
// it has no name at all (O_TMPFILE), so a failed, cancelled or killed run
// leaves the old file as it was and nothing beside it. A replaced file keeps
// its permission bits; one that may not be written is not replaced.
#include <QByteArrayView>
#include <QString>
#include <string>

#include "engine/report/unique_fd.h"

namespace rpe {

class ReplacingFile {
 public:
  explicit ReplacingFile(QString path);
  ~ReplacingFile();  // drops what was written, unless committed

  // Each returns false with errorText() set when it fails; what was written
  // is dropped then.
  bool open();
  bool write(QByteArrayView data);
  bool commit();

  // What went wrong, as a sentence without a full stop.
  QString errorText() const { return error_; }

 private:
  bool fail(const QString& what);
  bool fail(const QString& what, int error);
  bool createUnnamed();
  bool createNamed();
  bool giveName();
  void discard();

  QString path_;
  UniqueFd folder_;
  std::string name_;
  UniqueFd file_;
  std::string temporaryName_;  // while the new file has a name of its own
  QString error_;
};

}  // namespace rpe
