// The sequences being opened or read on this thread. A sequence placed inside itself (a
// damaged file) would otherwise open itself without end, at once or when its tracks open
// their clips on a seek; inside itself it opens as nothing.
#pragma once

#include <cstdint>

class QMSequenceOpeningScope {
public:
  explicit QMSequenceOpeningScope(uint32_t sequence);
  ~QMSequenceOpeningScope();
  QMSequenceOpeningScope(const QMSequenceOpeningScope&) = delete;
  QMSequenceOpeningScope& operator=(const QMSequenceOpeningScope&) = delete;

  // Whether an outer scope on this thread holds the same sequence.
  bool InsideItself() const { return nested_; }

private:
  uint32_t sequence_;
  bool nested_;
};
