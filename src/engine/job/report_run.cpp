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

  // A field the part does not have gives the formula an invalid QVariant instead of an index
  // outside the record.
  QVariant value(const FieldRef& field) const {
    const int index = data_.fieldIndex(field);
    return index < 0 ? QVariant() : source_->record().typed[index];
  }

  const DataPart& data_;
  ReportSchema schema_;
  std::unique_ptr<formula::Formula> formula_;
  // Declared before source_ and so destroyed after it, because a query source is built on this
  // connection.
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
  // The first definition whose name matches, whatever its case, supplies the text, formatted by
  // its own type.
  return SubstituteParameters(text, [&input](const QString& name) -> std::optional<QString> {
    for (const ParameterDefinition& p : input.report->parameters)
      if (p.name.compare(name, Qt::CaseInsensitive) == 0) return FormatValue(input.parameterValue(p), p.type);
    return std::nullopt;
  });
}

// The run as a sequence of small moves, each writing a record or a piece of
// a section, so that it can stop after any of them and go on later.
class Run : public ReportSteps {
 public:
  Run(RunInput input, ReportSink& sink, RunMonitor& monitor)
      : input_(std::move(input)), report_(*input_.report), sink_(sink), monitor_(monitor) {
    if (monitor_.cancelled()) FailCancelled();
    // Every part is prepared first, so that a formula or a log-on fails
    // before any output is begun.
    main_ = std::make_unique<PartReader>(input_, report_.data, input_.main, nullptr);
    for (int s = 0; s < kSectionCount; ++s)
      for (const SubreportDefinition& sub : report_.sections[size_t(s)].subreports) prepare(SectionKind(s), sub);
  }

  bool step(int records) override {
    try {
      for (int done = 0; done < records && stage_ != Stage::Done;) done += move();
    } catch (...) {
      stage_ = Stage::Done;
      sink_.abort();
      throw;
    }
    return stage_ == Stage::Done;
  }

 private:
  // Where the run stands: after the report header's text, the subreports of
  // each section in turn; the details' records, each followed by the
  // details' subreports; then the end.
  enum class Stage { Begin, HeaderSubreports, Records, RecordSubreports, FooterSubreports, Finish, Done };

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

  // One move; gives the records it wrote, at least one unless it only
  // turned to the next stage.
  int move() {
    if (open_) return writeSubreportRecord();
    switch (stage_) {
      case Stage::Begin:
        if (!sink_.begin(WithParameterValues(input_, report_.title))) Fail(input_.sinkErrorCode, sink_.errorText());
        writeText(SectionKind::ReportHeader);
        stage_ = Stage::HeaderSubreports;
        return 1;
      case Stage::HeaderSubreports:
        if (openNextSubreport(SectionKind::ReportHeader, nullptr)) return 1;
        writeText(SectionKind::Details);
        if (main_->data().fields.empty()) return startFooter();
        sink_.beginTable(headings(main_->data()), alignments(main_->data()));
        main_->start({});
        stage_ = Stage::Records;
        return 0;
      case Stage::Records:
        return writeRecord();
      case Stage::RecordSubreports:
        if (openNextSubreport(SectionKind::Details, record_)) return 1;
        stage_ = Stage::Records;
        return 0;
      case Stage::FooterSubreports:
        if (openNextSubreport(SectionKind::ReportFooter, nullptr)) return 1;
        stage_ = Stage::Finish;
        return 0;
      case Stage::Finish:
        monitor_.progress(mainRead_, mainSelected_);
        if (monitor_.cancelled()) FailCancelled();
        if (!sink_.finish()) Fail(input_.sinkErrorCode, sink_.errorText());
        stage_ = Stage::Done;
        return 1;
      case Stage::Done:
        break;
    }
    return 1;
  }

  void writeText(SectionKind kind) {
    for (const QString& line : report_.sections[size_t(kind)].text) sink_.text(WithParameterValues(input_, line));
  }

  int startFooter() {
    writeText(SectionKind::ReportFooter);
    nextSubreport_ = 0;
    stage_ = Stage::FooterSubreports;
    return 1;
  }

  // The main report's next record, to be followed by the details' subreports.
  int writeRecord() {
    record_ = main_->next(mainRead_);
    if (!record_) {
      sink_.endTable();
      return startFooter();
    }
    ++mainSelected_;
    record_->cellTexts(main_->data(), cells_);
    sink_.rowTexts(cells_);
    nextSubreport_ = 0;
    stage_ = Stage::RecordSubreports;
    tick();
    return 1;
  }

  // Begins the next of the section's subreports, from nextSubreport_ on; false when none is left.
  bool openNextSubreport(SectionKind kind, const RowSource* mainRecord) {
    while (nextSubreport_ < subreports_.size()) {
      SubreportReader& sub = subreports_[nextSubreport_++];
      if (sub.section != kind) continue;
      sink_.beginSubreport(WithParameterValues(input_, sub.definition->title));
      const DataPart& data = sub.reader->data();
      if (data.fields.empty()) {
        sink_.endSubreport();
        return true;
      }
      sink_.beginTable(headings(data), alignments(data));
      LinkValue link;
      if (mainRecord && sub.mainLinkIndex >= 0)
        link = LinkValue{mainRecord->record().raw[sub.mainLinkIndex], mainRecord->record().typed[sub.mainLinkIndex]};
      sub.reader->start(link);
      open_ = &sub;
      return true;
    }
    return false;
  }

  int writeSubreportRecord() {
    qint64 read = 0;
    const RowSource* record = open_->reader->next(read);
    if (!record) {
      sink_.endTable();
      sink_.endSubreport();
      open_ = nullptr;
      return 1;
    }
    record->cellTexts(open_->reader->data(), cells_);
    sink_.rowTexts(cells_);
    tick();
    return 1;
  }

  // Counts the records written by the main report and the subreports together. With 7 subreport
  // rows under each main record, one main record makes 8 ticks, so the 64th tick falls on the 8th
  // main record and progress shows 8 selected. A cancel throws from here through to run().
  void tick() {
    if (++ticks_ % kRecordsPerTick != 0) return;
    monitor_.progress(mainRead_, mainSelected_);
    if (monitor_.cancelled()) FailCancelled();
  }

  const RunInput input_;
  const ReportDefinition& report_;
  ReportSink& sink_;
  RunMonitor& monitor_;
  std::unique_ptr<PartReader> main_;
  std::vector<SubreportReader> subreports_;
  Stage stage_ = Stage::Begin;
  size_t nextSubreport_ = 0;
  SubreportReader* open_ = nullptr;      // the subreport being written
  const RowSource* record_ = nullptr;    // the main report's record its details' subreports follow
  qint64 mainRead_ = 0, mainSelected_ = 0, ticks_ = 0;
  CellTexts cells_;  // of the record being written, its memory kept
};

}  // namespace

QString RunTitle(const RunInput& input) { return WithParameterValues(input, input.report->title); }

std::unique_ptr<ReportSteps> StartReport(RunInput input, ReportSink& sink, RunMonitor& monitor) {
  return std::make_unique<Run>(std::move(input), sink, monitor);
}

void RunReport(RunInput input, ReportSink& sink, RunMonitor& monitor) {
  RunToEnd(*StartReport(std::move(input), sink, monitor));
}

}  // namespace rpe
