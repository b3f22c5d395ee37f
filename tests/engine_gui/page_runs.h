#pragma once
// Lays out report runs on A4 pages, offscreen, and gives what each page paints.
#include <gtest/gtest.h>

#include <QPageSize>
#include <functional>
#include <vector>

#include "engine/output/page_sink.h"
#include "engine/output/page_text.h"
#include "engine/report/engine_error.h"
#include "engine/window/window_options.h"
#include "engine_gui/report_runs.h"
#include "rpe.h"

namespace engine_gui_test {

class NoMonitor : public rpe::RunMonitor {
 public:
  void progress(qint64, qint64) override {}
  bool cancelled() override { return false; }
};

inline const rpe::PageFormat kA4{QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                             QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter),
                                 300};

// The texts of every page with their places, in order.
inline std::vector<std::vector<rpe::PageTextItem>> LayOutItems(const rpe::ReportRun& run) {
  rpe::PageStore pages;
  rpe::PageSink sink(kA4, pages);
  NoMonitor monitor;
  rpe::RunToEnd(run, sink, monitor);
  std::vector<std::vector<rpe::PageTextItem>> items;
  for (int i = 0; i < pages.count(); ++i)
    items.push_back(rpe::PageTextItems(kA4, pages.page(i), i + 1, pages.count()));
  return items;
}

// The texts of every page, in order.
inline std::vector<QStringList> LayOut(const rpe::ReportRun& run) {
  std::vector<QStringList> texts;
  for (const auto& page : LayOutItems(run)) {
    QStringList pageTexts;
    for (const rpe::PageTextItem& item : page) pageTexts << item.text;
    texts.push_back(pageTexts);
  }
  return texts;
}

// A run titled "Sales" whose content `body` gives.
inline rpe::ReportRun RunOf(const std::function<void(rpe::ReportSink&)>& body) {
  return WholeRun([body](rpe::ReportSink& sink, rpe::RunMonitor&) {
    if (!sink.begin(QStringLiteral("Sales"))) rpe::Fail(RPE_ERR_PRINT_FAILED, sink.errorText());
    body(sink);
    if (!sink.finish()) rpe::Fail(RPE_ERR_PRINT_FAILED, sink.errorText());
  });
}

}  // namespace engine_gui_test
