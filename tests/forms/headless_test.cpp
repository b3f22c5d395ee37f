// The framework without a display: dialogs and boxes go to standard error,
// standard output stays empty, and the exit codes tell the roads apart.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

namespace {

struct Outcome {
  int exitCode = -1;
  QString out;
  QString err;
};

// Runs the probe program in a child process without a display and collects what it prints. The
// order is: construct, then WaitForLine if the test has to step in, then Finish.
class Probe {
 public:
  explicit Probe(const QStringList& arguments, bool keepRuntimeDir = true) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removed so that the probe finds neither a display nor a preset platform, even when the tests
    // run on a desktop.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    if (!keepRuntimeDir) env.remove("XDG_RUNTIME_DIR");
    process_.setProcessEnvironment(env);
    // waitForReadyRead watches the current read channel, which is standard output by default;
    // without this, WaitForLine would miss the lines it waits for.
    process_.setReadChannel(QProcess::StandardError);
    process_.start(FORMS_PROBE, arguments);
  }
  // Waits until standard error holds `line` (the probe is then in its loop).
  bool WaitForLine(const QString& line) {
    // Output can arrive in pieces, so it is gathered in err_ and searched as a whole. The 30
    // seconds hold for each wait, not for the whole loop.
    while (!err_.contains(line + "\n")) {
      if (!process_.waitForReadyRead(30000)) return false;
      err_ += QString::fromUtf8(process_.readAllStandardError());
    }
    return true;
  }
  QProcess& Process() { return process_; }
  Outcome Finish() {
    process_.waitForFinished(60000);
    Outcome outcome;
    // A crashed probe has no usable exit code and is reported as -1.
    outcome.exitCode = process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    outcome.out = QString::fromUtf8(process_.readAllStandardOutput());
    // WaitForLine may already have taken part of the output, so that part goes in front.
    outcome.err = err_ + QString::fromUtf8(process_.readAllStandardError());
    return outcome;
  }

 private:
  QProcess process_;
  QString err_;
};

TEST(Headless, ErrorDialogGoesToStandardErrorAndCountsAsOk) {
  const Outcome outcome = Probe({"dialog"}).Finish();
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_TRUE(outcome.out.isEmpty());
  EXPECT_TRUE(outcome.err.contains("Fehler\nReport not found\n\n(Please refer x for usage context)\n"))
      << outcome.err.toStdString();
  EXPECT_TRUE(outcome.err.contains("returned 1\n"));
}

TEST(Headless, ExceptionLeavingTheMainBlockShowsTheBoxAndEndsWithOne) {
  const Outcome outcome = Probe({"abort"}).Finish();
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_TRUE(outcome.out.isEmpty());
  // The offset varies with the build, so just its eight hex digits are matched.
  const QRegularExpression box(
      "Anwendungsfehler\nException EAbort in Modul forms_probe bei [0-9A-F]{8}\\.\n"
      "Operation abgebrochen\\.\n");
  EXPECT_TRUE(box.match(outcome.err).hasMatch()) << outcome.err.toStdString();
}

TEST(Headless, RunsOffscreenAndLeavesTheCallersArgumentsToTheProgram) {
  // "-reverse" would turn the layout right to left if Qt read it.
  const Outcome outcome = Probe({"form", "-reverse"}, false).Finish();
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_TRUE(outcome.out.isEmpty());
  EXPECT_TRUE(outcome.err.contains("platform offscreen ltr\n")) << outcome.err.toStdString();
  // No name that Qt would show in place of an empty title.
  EXPECT_TRUE(outcome.err.contains("name []\n"));
  EXPECT_TRUE(outcome.err.contains("activated\n"));
  EXPECT_TRUE(outcome.err.contains("component destroyed\n"));

  const QRegularExpressionMatch runtime = QRegularExpression("runtime (\\S+)\n").match(outcome.err);
  ASSERT_TRUE(runtime.hasMatch()) << outcome.err.toStdString();
  struct stat info {};
  // Looked up after the probe has ended, so the directory has to outlive it.
  ASSERT_EQ(stat(runtime.captured(1).toLocal8Bit().constData(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  // The mask drops the file type bits; 0700 leaves access to the owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(info.st_uid, getuid());
}

TEST(Headless, SessionEndDestroysTheFormAndEndsWithZero) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    Probe probe({"session"});
    // Waits for the activation, so that the signal meets the running loop and not the start-up.
    ASSERT_TRUE(probe.WaitForLine("activated")) << signal;
    kill(static_cast<pid_t>(probe.Process().processId()), signal);
    const Outcome outcome = probe.Finish();
    // A probe killed by the signal would give -1 here; 0 shows that it ended in the regular way.
    EXPECT_EQ(outcome.exitCode, 0) << signal;
    EXPECT_TRUE(outcome.err.contains("component destroyed\n")) << signal;
    EXPECT_TRUE(outcome.out.isEmpty()) << signal;
  }
}

}  // namespace
