#pragma once
// Where an export file's name leads: the folder that holds the file, found
// one name at a time as the kernel finds it, so that the folder checked is
// the folder written to. A symbolic link in a sticky folder that everyone
// may write (such as /tmp) is followed only when it belongs to the running
// user or to the folder's owner, as the kernel's protected-symlinks setting
// has it, whatever that setting is: anyone else may have planted it there to
// have the file written elsewhere.
#include <sys/types.h>

#include <QString>
#include <string>

#include "engine/report/unique_fd.h"

namespace rpe {

struct ExportTarget {
  UniqueFd folder;       // opened with O_PATH
  std::string name;      // of the file in the folder, never a link
  bool exists = false;   // a regular file of that name stands there
  mode_t mode = 0;       // its mode, when it exists
  QString error;         // what went wrong, when the name leads nowhere to write
};

ExportTarget FindExportTarget(const QString& path);

}  // namespace rpe
