/*
 * Hands a text to the caller as an opaque handle and later copies it into the caller's buffer.
 * NewTextHandle allocates the UTF-8 bytes and records their address in a shared set.
 * TakeTextHandle accepts only addresses in that set and removes the one it takes, so a handle
 * works once.
 */
#include "engine/api/text_handle.h"

#include <QByteArray>
#include <cstring>
#include <limits>
#include <memory>
#include <set>

#include "engine/job/parameter_value.h"

namespace rpe {
namespace {

// Handles are checked against this set, so that a wrong one is refused
// rather than followed.
std::set<QByteArray*>& LiveHandles() {
  static std::set<QByteArray*> handles;
  return handles;
}

}  // namespace

RpeTextHandle NewTextHandle(const QString& text, int16_t* length) {
  auto bytes = std::make_unique<QByteArray>(text.toUtf8());
  constexpr qsizetype kMax = std::numeric_limits<int16_t>::max() - 1;  // and the zero byte
  if (bytes->size() > kMax) {
    QByteArray cut(kMax + 1, '\0');
    CopyText(text, cut.data(), size_t(cut.size()));
    *bytes = QByteArray(cut.constData());
  }
  if (length) *length = int16_t(bytes->size() + 1);
  QByteArray* handle = bytes.release();
  LiveHandles().insert(handle);
  return handle;
}

bool TakeTextHandle(RpeTextHandle handle, char* buffer, int16_t length) {
  const auto it = LiveHandles().find(static_cast<QByteArray*>(handle));
  if (it == LiveHandles().end()) return false;
  // Ownership is taken before the buffer is checked, so even a call with a null buffer uses up the
  // handle and frees the bytes.
  std::unique_ptr<QByteArray> bytes(*it);
  LiveHandles().erase(it);
  if (!buffer || length < 1) return false;
  const size_t n = std::min(size_t(bytes->size()), size_t(length - 1));
  std::memcpy(buffer, bytes->constData(), n);
  buffer[n] = '\0';
  return true;
}

}  // namespace rpe
