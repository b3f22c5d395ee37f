// The HTML file goes where it is named and nowhere else: a name that leads
// through someone else's link in a shared folder, names no regular file, or a
// file that may not be written is an error that changes nothing; a full file
// system is reported as such and leaves the old file; links that may be
// followed lead to the file that is then replaced, with its permission bits.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <map>

#include "mainroad/private_folder.h"
#include "mainroad/report_files.h"
#include "process/run_report.h"

namespace {

using fixture::ReadFile;
using fixture::WriteFile;

// Enough rows that the file is far larger than the small file system below.
const char kRowsSql[] = R"sql(
CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT NOT NULL);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)
INSERT INTO items SELECT i, 'Posten ' || i FROM n;
)sql";

const char kRowsReport[] = R"json({
  "title": "Items",
  "dataSource": { "driver": "QSQLITE", "server": "items.db" },
  "tables": [ { "name": "items" } ],
  "fields": [ { "field": "items.id", "type": "number" }, { "field": "items.name", "type": "string" } ]
})json";

const QByteArray kOld = "<HTML>an earlier result</HTML>\n";

std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

uid_t Nobody() {
  const passwd* entry = getpwnam("nobody");
  return entry ? entry->pw_uid : 65534;
}

// A folder like /tmp: sticky and writable for everyone, owned by `owner`.
void MakeSharedFolder(const QString& path, uid_t owner) {
  ASSERT_EQ(mkdir(Local(path).c_str(), 0777), 0) << path;
  ASSERT_EQ(chmod(Local(path).c_str(), 01777), 0) << path;
  ASSERT_EQ(chown(Local(path).c_str(), owner, gid_t(-1)), 0) << path;
}

void MakeLink(const QString& target, const QString& link, uid_t owner) {
  ASSERT_EQ(symlink(Local(target).c_str(), Local(link).c_str()), 0) << link;
  ASSERT_EQ(lchown(Local(link).c_str(), owner, gid_t(-1)), 0) << link;
}

void WriteOld(const QString& path, mode_t mode = 0644) {
  ASSERT_TRUE(WriteFile(path, kOld));
  ASSERT_EQ(chmod(Local(path).c_str(), mode), 0) << path;
}

// What a folder holds, each entry with its kind, mode, owner and content
// (the target of a link), so that any change to it shows.
std::map<std::string, std::string> Snapshot(const QString& folder) {
  std::map<std::string, std::string> entries;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    struct stat info {};
    lstat(Local(path).c_str(), &info);
    QString state = QStringLiteral("type %1 mode %2 owner %3 ")
                        .arg(info.st_mode & S_IFMT, 0, 8)
                        .arg(info.st_mode & 07777, 0, 8)
                        .arg(info.st_uid);
    if (S_ISLNK(info.st_mode)) state += "-> " + QFile::symLinkTarget(path);
    if (S_ISREG(info.st_mode))
      state += "content " + QCryptographicHash::hash(ReadFile(path), QCryptographicHash::Sha1).toHex();
    entries[Local(path.mid(folder.size()))] = state.toStdString();
  }
  return entries;
}

class OutputFile : public testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "links of another user and device nodes are made as root only";
    ASSERT_TRUE(fixture::MakeSqliteDatabase(data_.filePath("items.db"), kRowsSql));
    ASSERT_TRUE(WriteFile(data_.filePath("items.json"), kRowsReport));
  }

  QStringList arguments(const QString& fileName) const {
    return {"Report[" + data_.filePath("items.json") + "]", "Output[toHTML]", "FileName[" + fileName + "]"};
  }

  QTemporaryDir data_;
  QTemporaryDir scene_;  // where the output is named and its surroundings
};

// Each sets up its scene in `folder` and returns the name given as FileName.
struct RefusedCase {
  const char* name;
  const char* message;  // the first sentence of the error; {file}: the FileName
  QString (*scene)(const QString& folder);
};
void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

const RefusedCase kRefusedCases[] = {
    {"PlantedLinkIsTheFile", "Export file {file} is a symbolic link planted in a shared folder",
     [](const QString& folder) {
       WriteOld(folder + "/victim.html");
       MakeSharedFolder(folder + "/shared", 0);
       MakeLink("../victim.html", folder + "/shared/out.html", Nobody());
       return folder + "/shared/out.html";
     }},
    {"PlantedLinkIsAFolderOnTheWay", "Export folder of {file} is reached through a symbolic link planted in a shared folder",
     [](const QString& folder) {
       QDir(folder).mkdir("victim");
       WriteOld(folder + "/victim/out.html");
       MakeSharedFolder(folder + "/shared", 0);
       MakeLink("../victim", folder + "/shared/dir", Nobody());
       return folder + "/shared/dir/out.html";
     }},
    {"PlantedLinkBehindAnOwnLink", "Export file {file} is a symbolic link planted in a shared folder",
     [](const QString& folder) {
       WriteOld(folder + "/victim.html");
       MakeSharedFolder(folder + "/shared", 0);
       MakeLink("../victim.html", folder + "/shared/out.html", Nobody());
       MakeLink("shared/out.html", folder + "/mine.html", geteuid());
       return folder + "/mine.html";
     }},
    {"DeviceNode", "Export file {file} is no regular file",
     [](const QString& folder) {
       const QString node = folder + "/null";
       if (mknod(Local(node).c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) ADD_FAILURE() << "mknod: " << errno;
       return node;
     }},
    {"Fifo", "Export file {file} is no regular file",
     [](const QString& folder) {
       const QString fifo = folder + "/fifo";
       if (mkfifo(Local(fifo).c_str(), 0666) != 0) ADD_FAILURE() << "mkfifo: " << errno;
       return fifo;
     }},
    {"Socket", "Export file {file} is no regular file",
     [](const QString& folder) {
       const QString path = folder + "/socket";
       sockaddr_un address{};
       address.sun_family = AF_UNIX;
       std::strncpy(address.sun_path, Local(path).c_str(), sizeof address.sun_path - 1);
       const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
       if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ADD_FAILURE() << "bind: " << errno;
       close(fd);
       return path;
     }},
    {"Folder", "Export file {file} is no regular file",
     [](const QString& folder) {
       QDir(folder).mkdir("out.html");
       return folder + "/out.html";
     }},
    {"FileWithoutWriteBits", "Export file {file} is read-only",
     [](const QString& folder) {
       WriteOld(folder + "/out.html", 0444);
       return folder + "/out.html";
     }},
};

class Refused : public OutputFile, public testing::WithParamInterface<RefusedCase> {};

TEST_P(Refused, IsAnErrorThatChangesNothing) {
  const QString fileName = GetParam().scene(scene_.path());
  const auto before = Snapshot(scene_.path());
  const ReportRun run = RunReport(arguments(fileName));
  EXPECT_FALSE(run.crashed);
  EXPECT_EQ(run.exitCode, 0);
  const QString message = QString::fromUtf8(GetParam().message).replace("{file}", fixture::ShownFileName(fileName));
  EXPECT_TRUE(run.err.contains("Fehler\n" + message.toUtf8() + "\n")) << run.err.toStdString();
  EXPECT_EQ(Snapshot(scene_.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Targets, Refused, testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each sets up its scene and returns the name given as FileName; the report
// is to land in `folder`/out.html.
struct ReplacedCase {
  const char* name;
  QString (*scene)(const QString& folder);
  mode_t mode;  // of out.html afterwards
};
void PrintTo(const ReplacedCase& c, std::ostream* out) { *out << c.name; }

const ReplacedCase kReplacedCases[] = {
    {"KeepsItsPermissionBits",
     [](const QString& folder) {
       WriteOld(folder + "/out.html", 0604);
       return folder + "/out.html";
     },
     0604},
    {"BehindOwnLinkInSharedFolder",
     [](const QString& folder) {
       WriteOld(folder + "/out.html", 0640);
       MakeSharedFolder(folder + "/shared", Nobody());
       MakeLink("../out.html", folder + "/shared/link.html", geteuid());
       return folder + "/shared/link.html";
     },
     0640},
    {"BehindFolderOwnersLinkInSharedFolder",
     [](const QString& folder) {
       WriteOld(folder + "/out.html");
       MakeSharedFolder(folder + "/shared", Nobody());
       MakeLink("../out.html", folder + "/shared/link.html", Nobody());
       return folder + "/shared/link.html";
     },
     0644},
    {"BehindOthersLinkInPrivateFolder",
     [](const QString& folder) {
       WriteOld(folder + "/out.html");
       QDir(folder).mkdir("private");
       MakeLink("../out.html", folder + "/private/link.html", Nobody());
       return folder + "/private/link.html";
     },
     0644},
};

class Replaced : public OutputFile, public testing::WithParamInterface<ReplacedCase> {};

TEST_P(Replaced, ByTheReportAndLinksStay) {
  const QString fileName = GetParam().scene(scene_.path());
  const bool namedByLink = QFileInfo(fileName).isSymLink();
  const ReportRun run = RunReport(arguments(fileName));
  EXPECT_FALSE(run.crashed);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_FALSE(run.err.contains("Fehler")) << run.err.toStdString();

  const QString out = scene_.filePath("out.html");
  EXPECT_TRUE(ReadFile(out).trimmed().endsWith("</HTML>"));
  struct stat info {};
  ASSERT_EQ(lstat(Local(out).c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_mode & 07777, GetParam().mode);
  EXPECT_EQ(QFileInfo(fileName).isSymLink(), namedByLink);
  EXPECT_EQ(fixture::FolderEntries(scene_.path()).filter("out.html"), QStringList{"out.html"})
      << "nothing beside the file";
}

INSTANTIATE_TEST_SUITE_P(Files, Replaced, testing::ValuesIn(kReplacedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OutputFile, FullFileSystemIsReportedAndTheOldFileStays) {
  const QString folder = scene_.filePath("small");
  const QString copy = scene_.filePath("copy");
  ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(copy));
  WriteOld(copy + "/out.html");
  const std::optional<ReportRun> ran =
      RunReportOnPrivateFolder(folder, copy, QStringLiteral("16k"), arguments(folder + "/out.html"));
  if (!ran) GTEST_SKIP() << "no tmpfs can be mounted in a mount namespace of its own here";
  const ReportRun& run = *ran;
  EXPECT_FALSE(run.crashed);
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("Fehler\nExport file " + fixture::ShownFileName(folder + "/out.html").toUtf8() +
                               " cannot be written: no space left on device\n"))
      << run.err.toStdString();
  EXPECT_EQ(ReadFile(copy + "/out.html"), kOld);
  EXPECT_EQ(fixture::FolderEntries(copy), QStringList{"out.html"});
}

}  // namespace
