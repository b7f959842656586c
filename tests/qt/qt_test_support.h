#pragma once
// Shared pieces of the front-end tests: the front end installed with answered
// message boxes, and a person's mouse and keyboard as Qt events.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeView>
#include <string>
#include <vector>

#include "platform/controls/ListView.h"
#include "platform/qt/QtFrontEnd.h"
#include "platform/qt/QtListModel.h"
#include "platform/qt/QtListWindow.h"
#include "platform/qt/QtWindow.h"
#include "platform/services/Services.h"

namespace dv::test {

// Lets the posted calls into the controls run.
// Counts the paint events any widget gets while on.
class PaintCounter final : public QObject {
 public:
  PaintCounter() { QCoreApplication::instance()->installEventFilter(this); }
  ~PaintCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
  int paints = 0;
};

// What a list window shows: the texts of column 0, top to bottom.
inline std::vector<std::string> ShownCaptions(const QtListWindow& window) {
  std::vector<std::string> out;
  const QtListModel& model = window.Model();
  for (int i = 0; i < model.rowCount(QModelIndex()); ++i)
    out.push_back(model.index(i, 0).data().toString().toStdString());
  return out;
}

// The list control's captions, in display order.
inline std::vector<std::string> ControlCaptions(const TCustomListView& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Items().Count(); ++i) out.push_back(list.Items().Item(i)->Caption());
  return out;
}

inline void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

inline void SendMouse(QWidget* target, QEvent::Type type, QPoint at,
                      Qt::MouseButton button = Qt::LeftButton) {
  const Qt::MouseButtons held =
      type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(button);
  QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, held,
                    Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

inline void Click(QWidget* target, QPoint at) {
  SendMouse(target, QEvent::MouseButtonPress, at);
  SendMouse(target, QEvent::MouseButtonRelease, at);
  Settle();
}

inline void DoubleClick(QWidget* target, QPoint at) {
  SendMouse(target, QEvent::MouseButtonPress, at);
  SendMouse(target, QEvent::MouseButtonRelease, at);
  SendMouse(target, QEvent::MouseButtonDblClick, at);
  SendMouse(target, QEvent::MouseButtonRelease, at);
  Settle();
}

inline void Key(QWidget* target, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
  Settle();
}

// A click on the row of index (on its text, not its expand button).
inline void ClickRow(QAbstractItemView* view, const QModelIndex& index) {
  view->scrollTo(index);
  Click(view->viewport(), view->visualRect(index).center());
}

inline void DoubleClickRow(QAbstractItemView* view, const QModelIndex& index) {
  view->scrollTo(index);
  DoubleClick(view->viewport(), view->visualRect(index).center());
}

// The front end, installed for the test's lifetime, with every message box
// answered (and recorded) instead of shown.
class FrontEndFixture : public ::testing::Test {
 protected:
  FrontEndFixture() : services(nullptr, nullptr, nullptr, &front_) {
    front_.SetScale(1.0);
    front_.SetDialogAnswer([this](const DialogRequest& request) {
      dialogs_.push_back(request);
      return answer;
    });
  }

  QtFrontEnd front_;
  std::vector<DialogRequest> dialogs_;
  int answer = mrYes;

 private:
  ScopedServices services;
};

template <class W>
W* WindowOf(const TControl& control) {
  return dynamic_cast<W*>(QtWindow::Of(&control));
}

}  // namespace dv::test
