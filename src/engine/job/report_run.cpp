#include "engine/job/report_run.h"

#include <memory>
#include <vector>

#include "engine/data/connection.h"
#include "engine/data/row_source.h"
#include "engine/data/select_query.h"
#include "engine/report/engine_error.h"
#include "engine/report/parameter_text.h"
#include "engine/report/report_schema.h"
#include "rpe.h"

namespace rpe {
namespace {

// How often a run reports its progress and asks whether to go on.
constexpr qint64 kRecordsPerTick = 64;

// One report part, ready to give its selected records.
class PartReader {
 public:
  PartReader(const RunInput& input, const DataPart& data, const PartSettings& settings, const FieldRef* linkField)
      : data_(data),
        schema_(data, input.report->parameters, input.parameterValue) {
    if (!settings.selectionFormula.trimmed().isEmpty())
      formula_ = CompileFormula(settings.selectionFormula, schema_, QStringLiteral("Selection formula"));
    const int linkIndex = linkField ? data.fieldIndex(*linkField) : -1;
    if (settings.useSavedData && data.savedData) {
      source_ = std::make_unique<SavedRowSource>(*data.savedData, linkIndex);
      filterRows_ = formula_ != nullptr;
    } else if (!data.tables.empty()) {
      connection_ = std::make_unique<Connection>(ResolveTarget(*input.report, settings.logOn ? &*settings.logOn : nullptr),
                                                 input.job);
      source_ = DatabaseRowSource(*connection_, data, query(linkField));
    }
  }

  void start(const LinkValue& link) {
    if (source_) source_->start(link);
  }

  // The source at the next selected record; `read` counts every record read.
  const RowSource* next(qint64& read) {
    if (!source_) return nullptr;
    while (source_->next()) {
      ++read;
      if (!filterRows_ || formula_->selects([this](const FieldRef& f) { return value(f); })) return source_.get();
    }
    return nullptr;
  }

  const DataPart& data() const { return data_; }

 private:
  SelectQuery query(const FieldRef* linkField) {
    const QSqlDriver& driver = *connection_->database().driver();
    std::optional<formula::SqlWhere> where;
    if (formula_) {
      where = formula_->toSql(DialectOf(connection_->driver(), connection_->reachesMySql()),
                              [&driver](const FieldRef& f) { return QuotedField(driver, f); });
      filterRows_ = !where || where->recheck;
    }
    return BuildSelect(data_, driver, where ? &*where : nullptr, linkField);
  }

  QVariant value(const FieldRef& field) const {
    const int index = data_.fieldIndex(field);
    return index < 0 ? QVariant() : source_->record().typed[index];
  }

  const DataPart& data_;
  ReportSchema schema_;
  std::unique_ptr<formula::Formula> formula_;
  std::unique_ptr<Connection> connection_;
  std::unique_ptr<RowSource> source_;
  bool filterRows_ = false;
};

struct SubreportReader {
  SectionKind section;
  const SubreportDefinition* definition;
  std::unique_ptr<PartReader> reader;
  int mainLinkIndex = -1;  // the main report's field the link reads
};

QString WithParameterValues(const RunInput& input, const QString& text) {
  return SubstituteParameters(text, [&input](const QString& name) -> std::optional<QString> {
    for (const ParameterDefinition& p : input.report->parameters)
      if (p.name.compare(name, Qt::CaseInsensitive) == 0) return FormatValue(input.parameterValue(p), p.type);
    return std::nullopt;
  });
}

class Run {
 public:
  Run(const RunInput& input, ReportSink& sink, RunMonitor& monitor)
      : input_(input), report_(*input.report), sink_(sink), monitor_(monitor) {}

  void run() {
    if (monitor_.cancelled()) FailCancelled();
    // Every part is prepared first, so that a formula or a log-on fails
    // before any output is begun.
    PartReader main(input_, report_.data, input_.main, nullptr);
    for (int s = 0; s < kSectionCount; ++s)
      for (const SubreportDefinition& sub : report_.sections[size_t(s)].subreports) prepare(SectionKind(s), sub);
    try {
      if (!sink_.begin(WithParameterValues(input_, report_.title))) Fail(input_.sinkErrorCode, sink_.errorText());
      writeSection(SectionKind::ReportHeader, &main);
      writeSection(SectionKind::Details, &main);
      writeSection(SectionKind::ReportFooter, &main);
      monitor_.progress(mainRead_, mainSelected_);
      if (monitor_.cancelled()) FailCancelled();
      if (!sink_.finish()) Fail(input_.sinkErrorCode, sink_.errorText());
    } catch (...) {
      sink_.abort();
      throw;
    }
  }

 private:
  void prepare(SectionKind section, const SubreportDefinition& sub) {
    const auto it = input_.subreports.find(sub.name);
    const PartSettings settings =
        it != input_.subreports.end() ? it->second : PartSettings{{}, sub.data.selectionFormula, true};
    SubreportReader reader{section, &sub, nullptr, -1};
    reader.reader =
        std::make_unique<PartReader>(input_, sub.data, settings, sub.link ? &sub.link->subreportField : nullptr);
    if (sub.link) reader.mainLinkIndex = report_.data.fieldIndex(sub.link->mainField);
    subreports_.push_back(std::move(reader));
  }

  QStringList headings(const DataPart& data) const {
    QStringList result;
    for (const ReportField& field : data.fields) result << WithParameterValues(input_, field.heading);
    return result;
  }

  static QList<Qt::Alignment> alignments(const DataPart& data) {
    QList<Qt::Alignment> result;
    for (const ReportField& field : data.fields) {
      const bool amount = field.type == ValueType::Number || field.type == ValueType::Currency;
      result << (amount ? Qt::AlignRight : Qt::AlignLeft);
    }
    return result;
  }

  // A section's text, then (for the details) the main report's records, each
  // followed by the details' subreports, then the other sections' subreports.
  void writeSection(SectionKind kind, PartReader* main) {
    for (const QString& line : report_.sections[size_t(kind)].text) sink_.text(WithParameterValues(input_, line));
    if (kind == SectionKind::Details) {
      writeRecords(*main);
      return;
    }
    for (SubreportReader& sub : subreports_)
      if (sub.section == kind) writeSubreport(sub, nullptr);
  }

  void writeRecords(PartReader& main) {
    if (main.data().fields.empty()) return;
    sink_.beginTable(headings(main.data()), alignments(main.data()));
    main.start({});
    while (const RowSource* record = main.next(mainRead_)) {
      ++mainSelected_;
      record->cellTexts(main.data(), cells_);
      sink_.rowTexts(cells_);
      for (SubreportReader& sub : subreports_)
        if (sub.section == SectionKind::Details) writeSubreport(sub, record);
      tick();
    }
    sink_.endTable();
  }

  void writeSubreport(SubreportReader& sub, const RowSource* mainRecord) {
    PartReader& reader = *sub.reader;
    sink_.beginSubreport(WithParameterValues(input_, sub.definition->title));
    if (!reader.data().fields.empty()) {
      sink_.beginTable(headings(reader.data()), alignments(reader.data()));
      LinkValue link;
      if (mainRecord && sub.mainLinkIndex >= 0)
        link = LinkValue{mainRecord->record().raw[sub.mainLinkIndex], mainRecord->record().typed[sub.mainLinkIndex]};
      reader.start(link);
      qint64 read = 0;
      while (const RowSource* record = reader.next(read)) {
        record->cellTexts(reader.data(), cells_);
        sink_.rowTexts(cells_);
        tick();
      }
      sink_.endTable();
    }
    sink_.endSubreport();
  }

  void tick() {
    if (++ticks_ % kRecordsPerTick != 0) return;
    monitor_.progress(mainRead_, mainSelected_);
    if (monitor_.cancelled()) FailCancelled();
  }

  const RunInput& input_;
  const ReportDefinition& report_;
  ReportSink& sink_;
  RunMonitor& monitor_;
  std::vector<SubreportReader> subreports_;
  qint64 mainRead_ = 0, mainSelected_ = 0, ticks_ = 0;
  CellTexts cells_;  // of the record being written, its memory kept
};

}  // namespace

QString RunTitle(const RunInput& input) { return WithParameterValues(input, input.report->title); }

void RunReport(const RunInput& input, ReportSink& sink, RunMonitor& monitor) { Run(input, sink, monitor).run(); }

}  // namespace rpe
