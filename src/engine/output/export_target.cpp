#include "engine/output/export_target.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>

#include <QFile>
#include <cerrno>
#include <deque>

#include "engine/report/message_text.h"

namespace rpe {
namespace {

constexpr int kMaxLinks = 40;  // the kernel's limit for one name

ExportTarget Failed(const QString& error) {
  ExportTarget target;
  target.error = error;
  return target;
}

// The errors name the file as %1, which FindExportTarget fills in.
ExportTarget FolderFailed(int error) {
  if (error == ENOENT || error == ENOTDIR) return Failed(QStringLiteral("Export folder of %1 does not exist"));
  return Failed(QStringLiteral("Export folder of %1 cannot be opened: ") + ErrnoText(error));
}

ExportTarget NoRegularFile() { return Failed(QStringLiteral("Export file %1 is no regular file")); }

// Whether the last name of `path` can only name a folder.
bool NamesFolder(const std::string& path) {
  const std::string last = path.substr(path.rfind('/') + 1);
  return last.empty() || last == "." || last == "..";
}

std::deque<std::string> Names(const std::string& path) {
  std::deque<std::string> names;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    std::string name = path.substr(start, end - start);
    if (!name.empty() && name != ".") names.push_back(std::move(name));
    start = end + 1;
  }
  return names;
}

// The kernel's protected-symlinks rule for a link in `folder`.
bool MayFollow(int folder, const struct stat& link) {
  struct stat info {};
  if (fstat(folder, &info) != 0) return false;
  const bool shared = (info.st_mode & S_ISVTX) && (info.st_mode & S_IWOTH);
  return !shared || link.st_uid == geteuid() || link.st_uid == info.st_uid;
}

UniqueFd OpenFolder(int at, const char* name) {
  return UniqueFd(openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

ExportTarget FollowName(const QString& path) {
  const std::string text = QFile::encodeName(path).toStdString();
  if (NamesFolder(text)) return NoRegularFile();
  UniqueFd folder = OpenFolder(AT_FDCWD, text.front() == '/' ? "/" : ".");
  if (!folder) return FolderFailed(errno);
  std::deque<std::string> rest = Names(text);
  int links = 0;
  while (!rest.empty()) {
    const std::string name = std::move(rest.front());
    rest.pop_front();
    const bool last = rest.empty();
    struct stat info {};
    if (fstatat(folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT || !last) return FolderFailed(errno);
      ExportTarget target;
      target.folder = std::move(folder);
      target.name = name;
      return target;
    }
    if (S_ISLNK(info.st_mode)) {
      if (!MayFollow(folder.get(), info))
        return Failed(last ? QStringLiteral("Export file %1 is a symbolic link planted in a shared folder")
                           : QStringLiteral("Export folder of %1 is reached through a symbolic link planted in a shared folder"));
      if (++links > kMaxLinks) return FolderFailed(ELOOP);
      char link[PATH_MAX];
      const ssize_t length = readlinkat(folder.get(), name.c_str(), link, sizeof link);
      if (length <= 0 || size_t(length) >= sizeof link) return FolderFailed(length < 0 ? errno : ENAMETOOLONG);
      const std::string target(link, size_t(length));
      if (last && NamesFolder(target)) return NoRegularFile();
      const std::deque<std::string> more = Names(target);
      rest.insert(rest.begin(), more.begin(), more.end());
      if (target.front() == '/') {
        UniqueFd root = OpenFolder(AT_FDCWD, "/");
        if (!root) return FolderFailed(errno);
        folder = std::move(root);
      }
      continue;
    }
    if (last) {
      if (!S_ISREG(info.st_mode)) return NoRegularFile();
      ExportTarget target;
      target.folder = std::move(folder);
      target.name = name;
      target.exists = true;
      target.mode = info.st_mode;
      return target;
    }
    UniqueFd next = OpenFolder(folder.get(), name.c_str());
    if (!next) return FolderFailed(errno);
    folder = std::move(next);
  }
  return NoRegularFile();
}

}  // namespace

ExportTarget FindExportTarget(const QString& path) {
  ExportTarget target = FollowName(path);
  if (!target.error.isEmpty()) target.error = target.error.arg(ShownFileName(path));
  return target;
}

}  // namespace rpe
