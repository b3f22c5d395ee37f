#include "mainroad/private_folder.h"

namespace {

// Exit code 99: no tmpfs; 98: the kept files could not be moved in. The
// program's folder (a build under /tmp, say) is bound back where the tmpfs
// hides it, through a stage on /mnt.
const char kOnPrivateFolder[] = R"sh(
folder=$1 kept=$2 size=$3; shift 3
bin=$(dirname "$1")
mount -t tmpfs -o size=16k report-stage /mnt && mkdir /mnt/bin && mount --bind "$bin" /mnt/bin || exit 99
mount -t tmpfs -o size="$size" report-test "$folder" || exit 99
if [ ! -d "$bin" ]; then mkdir -p "$bin" && mount --bind /mnt/bin "$bin" || exit 98; fi
cp -a "$kept/." "$folder/" && find "$kept" -mindepth 1 -delete || exit 98
"$@"; code=$?
cp -a "$folder/." "$kept/"
exit $code
)sh";

}  // namespace

std::optional<ReportRun> RunReportOnPrivateFolder(const QString& folder, const QString& kept, const QString& size,
                                                  const QStringList& arguments) {
  const QStringList wrapped = QStringList{"--mount", "--propagation", "private", "sh", "-c", kOnPrivateFolder,
                                          "sh",      folder,          kept,      size, ReportBinDir() + "/Report"} +
                              arguments;
  ReportRun run = RunReport(wrapped, {}, QStringLiteral("unshare"));
  if (run.exitCode == 99 || (run.exitCode == 1 && run.err.startsWith("unshare"))) return std::nullopt;
  return run;
}
