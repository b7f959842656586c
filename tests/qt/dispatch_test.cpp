// Calls from Qt into the controls: errors go to the application's report,
// and a call never runs inside another one's message box.
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/controls/Dialogs.h"
#include "platform/qt/QtDispatch.h"
#include "qt_test_support.h"

namespace dv::test {
namespace {

using DispatchTest = FrontEndFixture;

TEST_F(DispatchTest, ACallWaitsWhileAnotherOnesMessageBoxIsOpen) {
  QWidget context;
  std::vector<std::string> order;
  // The message box runs Qt's loop, as a modal dialog does, until it is answered.
  front_.SetDialogAnswer([&](const DialogRequest&) {
    order.push_back("box open");
    // Something a person does meanwhile asks for another call.
    Post(&context, [&] { order.push_back("second"); });
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
    order.push_back("box closed");
    return mrYes;
  });
  Post(&context, [&] {
    order.push_back("first");
    MessageDlg("Drive not available, switching to current drive", mtError, mbYes, 0);
    order.push_back("first done");
  });
  Settle();
  EXPECT_EQ(order,
            (std::vector<std::string>{"first", "box open", "box closed", "first done", "second"}));
}

TEST_F(DispatchTest, ErrorsReachTheApplicationsReportAndLaterCallsStillRun) {
  QWidget context;
  bool later = false;
  Post(&context, [] { throw EInOutError(3); });
  Post(&context, [] { throw std::runtime_error("plain"); });
  Post(&context, [&] { later = true; });
  Settle();
  ASSERT_EQ(dialogs_.size(), 2u);
  EXPECT_TRUE(dialogs_[0].is_error_report);
  EXPECT_EQ(dialogs_[0].text, "Invalid filename");
  EXPECT_EQ(dialogs_[1].text, "plain");
  EXPECT_TRUE(later);
}

TEST_F(DispatchTest, ACallWhoseWidgetWentIsDropped) {
  bool ran = false;
  {
    QWidget context;
    Post(&context, [&] { ran = true; });
  }
  Settle();
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace dv::test
