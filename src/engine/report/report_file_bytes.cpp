/*
 * Reads a whole report file into memory, refusing anything but a regular file within the size
 * limit. Every refusal is thrown as an EngineError that names the file, so a returned array is
 * always the complete content.
 */
#include "engine/report/report_file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "engine/report/engine_error.h"
#include "engine/report/message_text.h"
#include "engine/report/unique_fd.h"
#include "rpe.h"

namespace rpe {
namespace {

[[noreturn]] void Refuse(const QString& problem, const QString& path) {
  Fail(RPE_ERR_BAD_REPORT_FILE, NamingReportFile(problem, path));
}

[[noreturn]] void RefuseWithErrno(int error, const QString& path) {
  // The commonest case gets fixed words instead of the system's text.
  if (error == ENOENT) Refuse(QStringLiteral("Report file cannot be read: no such file"), path);
  Refuse(QStringLiteral("Report file cannot be read: %1").arg(ErrnoText(error)), path);
}

}  // namespace

QByteArray ReadReportFileBytes(const QString& absolutePath) {
  const QByteArray name = QFile::encodeName(absolutePath);
  // Without O_NONBLOCK a FIFO would hold the open until a writer comes.
  const UniqueFd file(open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) RefuseWithErrno(errno, absolutePath);
  struct stat info {};
  // Asks about the open descriptor, not the name, so the checks hold for the very file that is
  // read below.
  if (fstat(file.get(), &info) != 0) RefuseWithErrno(errno, absolutePath);
  if (S_ISDIR(info.st_mode)) Refuse(QStringLiteral("Report file cannot be read: it is a folder"), absolutePath);
  if (!S_ISREG(info.st_mode))
    Refuse(QStringLiteral("Report file cannot be read: it is not a regular file"), absolutePath);
  const auto tooLarge = [&] { Refuse(QStringLiteral("Report file is larger than 1 MiB"), absolutePath); };
  // Turns down a file already too large before any buffer is allocated.
  if (info.st_size > kMaxReportFileBytes) tooLarge();
  // The file may grow while it is read: one byte more than allowed tells.
  QByteArray bytes(kMaxReportFileBytes + 1, Qt::Uninitialized);
  qsizetype filled = 0;
  while (filled < bytes.size()) {
    // One read may return less than asked for, so it goes on until the end of the file or a full
    // buffer.
    const ssize_t got = read(file.get(), bytes.data() + filled, size_t(bytes.size() - filled));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) RefuseWithErrno(errno, absolutePath);
    if (got == 0) break;
    filled += got;
  }
  if (filled > kMaxReportFileBytes) tooLarge();
  bytes.truncate(filled);
  return bytes;
}

}  // namespace rpe
