// Loaded into Report by the preview benchmark (QT_QPA_GENERIC_PLUGINS=
// previewprobe): ends the program as soon as its preview window has painted
// its first page; with PREVIEW_PROBE=last, asks for the last page then and
// ends once that is painted, the page count known.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QGenericPlugin>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>

namespace {

QWidget* PreviewOf(QObject* watched) {
  auto* viewport = qobject_cast<QWidget*>(watched);
  auto* area = viewport ? qobject_cast<QAbstractScrollArea*>(viewport->parentWidget()) : nullptr;
  if (!area || area->viewport() != viewport) return nullptr;
  QWidget* window = area->window();
  return window->objectName() == QLatin1String("previewWindow") ? window : nullptr;
}

class Probe : public QObject {
 public:
  Probe() : toLastPage_(qgetenv("PREVIEW_PROBE") == "last") { qApp->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      if (QWidget* window = PreviewOf(watched))  // looked at once the paint is done
        QTimer::singleShot(0, this, [this, window] { painted(window); });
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
    std::printf("%s\n", count ? qPrintable(count->text()) : "");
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
