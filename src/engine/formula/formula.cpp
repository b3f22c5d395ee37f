/*
 * Wraps one parsed tree as a Formula that can be asked again and again, either for a WHERE clause
 * or for a verdict on a row. A null root, from a blank text, selects everything on both paths.
 */
#include "engine/formula/formula.h"

#include "engine/formula/evaluator.h"
#include "engine/formula/parser.h"
#include "engine/formula/sql_writer.h"

namespace rpe::formula {

namespace {

class CompiledFormula final : public Formula {
 public:
  explicit CompiledFormula(ParsedFormula parsed) : parsed_(std::move(parsed)) {}

  QVector<FieldRef> fields() const override { return parsed_.fields; }

  std::optional<SqlWhere> toSql(SqlDialect dialect,
                                const std::function<QString(const FieldRef&)>& column) const override {
    if (!parsed_.root) return SqlWhere{QStringLiteral("1 = 1"), {}, false};
    return writeSql(*parsed_.root, dialect, column);
  }

  bool selects(const RowLookup& row) const override {
    return !parsed_.root || isTrue(evaluate(*parsed_.root, row));
  }

 private:
  ParsedFormula parsed_;
};

}  // namespace

std::unique_ptr<Formula> Formula::Compile(const QString& text, const Schema& schema, CompileError* error) {
  try {
    return std::make_unique<CompiledFormula>(parse(text, schema));
  } catch (const CompileError& e) {
    // Only CompileError becomes a nullptr result; other exceptions pass through. The caller may
    // hand in a null error pointer.
    if (error) *error = e;
    return nullptr;
  }
}

}  // namespace rpe::formula
