#pragma once
// Qt's accessibility as an assistive technology sees it, for the front-end
// tests: the events the windows send, recorded by an installed update
// handler, and the interfaces of widgets with their names, roles and texts.

#include <QAccessible>
#include <QElapsedTimer>
#include <QString>
#include <string>
#include <vector>

namespace dv::test {

// One event as it was sent: its type and what it named then.
struct SentEvent {
  QAccessible::Event type;
  QAccessible::Role role;  // of the interface it names (the child, when it names one)
  QString name;
  QString description;
  const QObject* object;
  int child;  // -1: the object itself
  qint64 at;  // milliseconds on a steady clock
};

// Turns Qt's accessibility on and records every event until it goes; false
// from Active() where the platform cannot be turned on.
class AccessibilityEvents {
 public:
  AccessibilityEvents();
  ~AccessibilityEvents();
  AccessibilityEvents(const AccessibilityEvents&) = delete;
  AccessibilityEvents& operator=(const AccessibilityEvents&) = delete;

  static bool Active();
  const std::vector<SentEvent>& Sent() const { return sent_; }
  void Clear() { sent_.clear(); }
  // The events of one type, in order.
  std::vector<SentEvent> Of(QAccessible::Event type) const;

 private:
  static void Record(QAccessibleEvent* event);

  std::vector<SentEvent> sent_;
  QAccessible::UpdateHandler previous_ = nullptr;
};

// The interface of a widget, or of the child that shows a text (the first
// in depth-first order whose name is text), or null.
QAccessibleInterface* InterfaceOf(QObject* object);
QAccessibleInterface* FindNamed(QAccessibleInterface* root, const QString& name);

}  // namespace dv::test
