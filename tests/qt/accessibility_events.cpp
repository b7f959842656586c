#include "accessibility_events.h"

// Qt keeps the switch of its accessibility events in the platform's own
// accessibility object, which only a platform plugin turns on (the desktop's
// bridge does when an assistive technology asks); the offscreen platform
// never does. Its two entry points are reached here by their exported names.
class QPlatformAccessibility {
 public:
  void setActive(bool active);
};
class QPlatformIntegration {
 public:
  QPlatformAccessibility* accessibility() const;
};
class QGuiApplicationPrivate {
 public:
  static QPlatformIntegration* platform_integration;
};

namespace dv::test {
namespace {

AccessibilityEvents* recording = nullptr;

void SetPlatformActive(bool active) {
  QPlatformIntegration* integration = QGuiApplicationPrivate::platform_integration;
  if (integration == nullptr) return;
  if (QPlatformAccessibility* accessibility = integration->accessibility())
    accessibility->setActive(active);
}

}  // namespace

AccessibilityEvents::AccessibilityEvents() {
  recording = this;
  previous_ = QAccessible::installUpdateHandler(&AccessibilityEvents::Record);
  SetPlatformActive(true);
}

AccessibilityEvents::~AccessibilityEvents() {
  SetPlatformActive(false);
  QAccessible::installUpdateHandler(previous_);
  recording = nullptr;
}

bool AccessibilityEvents::Active() { return QAccessible::isActive(); }

void AccessibilityEvents::Record(QAccessibleEvent* event) {
  if (recording == nullptr) return;
  static QElapsedTimer clock;
  if (!clock.isValid()) clock.start();
  SentEvent sent{event->type(),  QAccessible::NoRole, {}, {}, event->object(),
                 event->child(), clock.elapsed()};
  if (QAccessibleInterface* named = event->accessibleInterface()) {
    sent.role = named->role();
    sent.name = named->text(QAccessible::Name);
    sent.description = named->text(QAccessible::Description);
  }
  recording->sent_.push_back(sent);
}

std::vector<SentEvent> AccessibilityEvents::Of(QAccessible::Event type) const {
  std::vector<SentEvent> out;
  for (const SentEvent& e : sent_)
    if (e.type == type) out.push_back(e);
  return out;
}

QAccessibleInterface* InterfaceOf(QObject* object) {
  return QAccessible::queryAccessibleInterface(object);
}

QAccessibleInterface* FindNamed(QAccessibleInterface* root, const QString& name) {
  if (root == nullptr) return nullptr;
  if (root->text(QAccessible::Name) == name) return root;
  for (int i = 0; i < root->childCount(); ++i)
    if (QAccessibleInterface* found = FindNamed(root->child(i), name)) return found;
  return nullptr;
}

}  // namespace dv::test
