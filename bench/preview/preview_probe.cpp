// Loaded into Report by the preview benchmark (QT_QPA_GENERIC_PLUGINS=
// previewprobe): ends the program as soon as its preview window has painted
// its first page; with PREVIEW_PROBE=last, asks for the last page then and
// ends once that is painted, the page count known. Prints the page count and
// the size of the program's unnamed temporary files, where the pages are.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QGenericPlugin>
#include <QLabel>
#include <QDir>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>

namespace {

QWidget* PreviewOf(QObject* watched) {
  auto* viewport = qobject_cast<QWidget*>(watched);
  auto* area = viewport ? qobject_cast<QAbstractScrollArea*>(viewport->parentWidget()) : nullptr;
  if (!area || area->viewport() != viewport) return nullptr;
  QWidget* window = area->window();
  return window->objectName() == QLatin1String("previewWindow") ? window : nullptr;
}

// The bytes in files the program has open that have no name any more.
qint64 UnnamedFileBytes() {
  qint64 bytes = 0;
  const QDir fds(QStringLiteral("/proc/self/fd"));
  for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
    const QString path = fds.filePath(fd);
    struct stat file {};
    if (QFile::symLinkTarget(path).endsWith(QLatin1String(" (deleted)")) && stat(qPrintable(path), &file) == 0)
      bytes += file.st_size;
  }
  return bytes;
}

class Probe : public QObject {
 public:
  Probe() : toLastPage_(qgetenv("PREVIEW_PROBE") == "last") { qApp->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Looked at once the paint is done and on the screen: the first thing
    // the event loop does after it.
    if (event->type() == QEvent::Paint)
      if (QWidget* window = PreviewOf(watched))
        QMetaObject::invokeMethod(this, [this, window] { painted(window); }, Qt::QueuedConnection);
    return false;
  }

 private:
  void painted(QWidget* window) {
    if (!toLastPage_) End(window);
    const auto* count = window->findChild<QLabel*>(QStringLiteral("pageLabel"));
    if (!askedForLastPage_) {
      askedForLastPage_ = true;
      window->findChild<QToolButton*>(QStringLiteral("lastPageButton"))->click();
    } else if (!count->text().endsWith(QLatin1Char('+'))) {
      End(window);
    }
  }

  [[noreturn]] static void End(QWidget* window) {
    const auto* count = window->findChild<QLabel*>(QStringLiteral("pageLabel"));
    std::printf("%s pages, %.2f MB of temporary files\n", count ? qPrintable(count->text()) : "",
                double(UnnamedFileBytes()) / (1 << 20));
    std::fflush(stdout);
    std::_Exit(0);
  }

  bool toLastPage_;
  bool askedForLastPage_ = false;
};

}  // namespace

class PreviewProbePlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "preview_probe.json")

 public:
  QObject* create(const QString&, const QString&) override { return new Probe; }
};

#include "preview_probe.moc"
