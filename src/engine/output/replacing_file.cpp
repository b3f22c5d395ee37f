#include "engine/output/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <QRandomGenerator>
#include <cerrno>

#include "engine/report/message_text.h"
#include "engine/output/export_target.h"

namespace rpe {
namespace {

constexpr int kNameTries = 100;

// A name for the new file beside the one it replaces, hidden and unlikely
// to be taken.
std::string TemporaryName(const std::string& name) {
  return '.' + name + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36).toStdString();
}

// Root may write any file; a file without a single write bit counts as one
// that must not be written all the same.
bool MayWrite(int folder, const std::string& name, mode_t mode) {
  return (mode & 0222) != 0 && faccessat(folder, name.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

ReplacingFile::ReplacingFile(QString path) : path_(std::move(path)) {}

ReplacingFile::~ReplacingFile() { discard(); }

bool ReplacingFile::open() {
  ExportTarget target = FindExportTarget(path_);
  if (!target.error.isEmpty()) {
    error_ = target.error;
    return false;
  }
  folder_ = std::move(target.folder);
  name_ = std::move(target.name);
  if (target.exists && !MayWrite(folder_.get(), name_, target.mode))
    return fail(QStringLiteral("Export file %1 is read-only"));
  if (!createUnnamed()) return false;
  if (target.exists && fchmod(file_.get(), target.mode & 0777) != 0)
    return fail(QStringLiteral("Export file %1 cannot be written in its folder"), errno);
  return true;
}

// Some file systems (NFS, SMB) have no unnamed files; there the new file
// gets a temporary name at once.
bool ReplacingFile::createUnnamed() {
  const int fd = openat(folder_.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) return createNamed();
  if (fd < 0) return fail(QStringLiteral("Export file %1 cannot be written in its folder"), errno);
  file_ = UniqueFd(fd);
  return true;
}

bool ReplacingFile::createNamed() {
  for (int i = 0; i < kNameTries; ++i) {
    std::string name = TemporaryName(name_);
    const int fd = openat(folder_.get(), name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      file_ = UniqueFd(fd);
      temporaryName_ = std::move(name);
      return true;
    }
    if (errno != EEXIST) break;
  }
  return fail(QStringLiteral("Export file %1 cannot be written in its folder"), errno);
}

bool ReplacingFile::write(QByteArrayView data) {
  if (!file_) return false;
  while (!data.isEmpty()) {
    const ssize_t written = ::write(file_.get(), data.data(), size_t(data.size()));
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return fail(QStringLiteral("Export file %1 cannot be written"), errno);
    data = data.sliced(written);
  }
  return true;
}

bool ReplacingFile::commit() {
  if (!file_) return false;
  const QString cannotComplete = QStringLiteral("Export file %1 cannot be completed");
  if (fdatasync(file_.get()) != 0) return fail(cannotComplete, errno);
  if (temporaryName_.empty() && !giveName()) return fail(cannotComplete, errno);
  if (renameat(folder_.get(), temporaryName_.c_str(), folder_.get(), name_.c_str()) != 0)
    return fail(cannotComplete, errno);
  temporaryName_.clear();
  file_.reset();
  return true;
}

// Only a file with a name can take the old one's place.
bool ReplacingFile::giveName() {
  const std::string self = "/proc/self/fd/" + std::to_string(file_.get());
  for (int i = 0; i < kNameTries; ++i) {
    std::string name = TemporaryName(name_);
    if (linkat(AT_FDCWD, self.c_str(), folder_.get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temporaryName_ = std::move(name);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// `what` names the file as %1.
bool ReplacingFile::fail(const QString& what) {
  error_ = what.arg(ShownFileName(path_));
  discard();
  return false;
}

bool ReplacingFile::fail(const QString& what, int error) { return fail(what + QStringLiteral(": ") + ErrnoText(error)); }

void ReplacingFile::discard() {
  if (!temporaryName_.empty()) unlinkat(folder_.get(), temporaryName_.c_str(), 0);
  temporaryName_.clear();
  file_.reset();
}

}  // namespace rpe
