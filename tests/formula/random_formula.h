#pragma once
// Random well-typed selection formulas over the messy table's fields, from a
// seeded generator so that every run makes the same ones.
#include <QString>
#include <random>

namespace formula_test {

class RandomFormula {
 public:
  explicit RandomFormula(unsigned seed) : random_(seed) {}
  QString next() { return condition(3); }

 private:
  enum class Kind { Number, String, Date, DateTime, Time };

  QString condition(int depth);
  QString comparison(int depth);
  QString value(Kind kind, int depth);
  QString number(int depth);
  QString text(int depth);
  template <typename T>
  const T& pick(std::initializer_list<T> choices);
  QString word(std::initializer_list<const char*> choices);
  bool chance(int percent);

  std::mt19937 random_;
};

}  // namespace formula_test
