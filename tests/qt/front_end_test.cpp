// The front end's own parts: message boxes as a person sees them, the
// hourglass, the error report, edit boxes, labels, status bar panels and the
// conversion of the controls' 8-bit texts.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <thread>

#include "platform/base/Exceptions.h"
#include "platform/controls/Dialogs.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"
#include "platform/qt/QtEditWindow.h"
#include "platform/qt/QtFonts.h"
#include "platform/qt/QtFormWindow.h"
#include "platform/qt/QtStatusBarWindow.h"
#include "platform/qt/QtText.h"
#include "qt_test_support.h"

namespace dv::test {
namespace {

// What the box showed, and the button pressed in it.
struct BoxSeen {
  QString title, text;
  // Starts as NoIcon, which no expected case uses, so a box that was never seen fails the icon
  // check.
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
};

// Presses `press` in the next modal message box, recording what it showed.
void AnswerNextBox(BoxSeen& seen, QMessageBox::StandardButton press) {
  // Call this before the code that opens the box: that call blocks in the box's own event loop,
  // and the zero timer fires inside that loop. `seen` is held by reference and must live until
  // then.
  QTimer::singleShot(0, [&seen, press] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // With no box open, `seen` keeps its defaults and the caller's comparisons fail.
    if (box == nullptr) return;
    seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
    // Clicking ends the box's loop and lets the blocked call return. The record is taken first,
    // while the box is still open.
    if (QAbstractButton* button = box->button(press)) button->click();
  });
}

class ShownDialogsTest : public FrontEndFixture {
 protected:
  // Clears the function that would answer dialogs in the box's place, so these tests get a real
  // QMessageBox to inspect.
  ShownDialogsTest() { front_.SetDialogAnswer(nullptr); }
};

TEST_F(ShownDialogsTest, MessageBoxesHaveTheTypesCaptionIconAndTheButtonsAsked) {
  struct Case {
    TMsgDlgType type;
    TMsgDlgButtons buttons;
    QMessageBox::StandardButton press;
    const char* title;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons shown;
    int result;
  };
  // Each row pairs a request with the box expected. In the last row mbAbort | mbRetry | mbIgnore
  // must show those three buttons, and pressing Retry must return mrRetry. The confirmation's
  // title is "Confirm", not the type's full word.
  const Case cases[] = {
      {mtError, mbYes, QMessageBox::Yes, "Error", QMessageBox::Critical, QMessageBox::Yes, mrYes},
      {mtWarning, mbOK | mbCancel, QMessageBox::Cancel, "Warning", QMessageBox::Warning,
       QMessageBox::Ok | QMessageBox::Cancel, mrCancel},
      {mtInformation, mbOK, QMessageBox::Ok, "Information", QMessageBox::Information,
       QMessageBox::Ok, mrOk},
      {mtConfirmation, mbYes | mbNo | mbCancel, QMessageBox::No, "Confirm", QMessageBox::Question,
       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, mrNo},
      {mtError, mbAbort | mbRetry | mbIgnore, QMessageBox::Retry, "Error", QMessageBox::Critical,
       QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, mrRetry},
  };
  for (const Case& c : cases) {
    // A fresh record for each case, so values from the last box can't satisfy this one.
    BoxSeen seen;
    AnswerNextBox(seen, c.press);
    EXPECT_EQ(MessageDlg("Drive not available, switching to current drive", c.type, c.buttons, 0),
              c.result);
    EXPECT_EQ(seen.title, QString::fromLatin1(c.title));
    EXPECT_EQ(seen.icon, c.icon);
    EXPECT_EQ(seen.buttons, c.shown);
    EXPECT_EQ(seen.text, QStringLiteral("Drive not available, switching to current drive"));
  }
}

TEST_F(ShownDialogsTest, TheErrorReportShowsTheMessage) {
  BoxSeen seen;
  AnswerNextBox(seen, QMessageBox::Ok);
  // Code 5 becomes the text "File access denied". The title is the application's, unlike
  // MessageDlg's "Error" for the same critical icon.
  Application().ShowException(EInOutError(5));
  EXPECT_EQ(seen.text, QStringLiteral("File access denied"));
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
  EXPECT_EQ(seen.title, QStringLiteral("dirview"));
}

TEST_F(FrontEndFixture, TheHourglassStandsOverAllWindowsWhileSet) {
  // Qt returns null when no override cursor is set, so a cursor left behind by earlier code would
  // stop the test here.
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  {
    // The guard's scope is the busy time: its destructor must take the cursor away again, as the
    // check after the block expects.
    CursorGuard busy(crHourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

class FormPartsTest : public FrontEndFixture {
 protected:
  // The form is not shown yet. Each test adds its controls first, then calls Show and looks up
  // their windows.
  FormPartsTest() {
    form_.SetBounds(0, 0, 400, 200);
    form_.SetCaption("Parts");
  }
  TForm form_{nullptr};
};

TEST_F(FormPartsTest, TypingInAnEditBoxBecomesItsTextAndItsTextIsShown) {
  TEdit& edit = MakeComponent<TEdit>(form_);
  edit.SetParent(&form_);
  std::vector<std::string> changes;
  // Reads the text inside the event, so the control must already hold the new text when OnChange
  // runs.
  edit.OnChange = [&](TObject*) { changes.push_back(edit.Text()); };
  form_.Show();
  QLineEdit* line = WindowOf<QtEditWindow>(edit)->Line();
  line->setFocus();
  for (int key : {Qt::Key_C, Qt::Key_Colon}) {
    // QLineEdit inserts the event's text, not its key code, so each press carries both.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_C ? "C" : ":");
    QApplication::sendEvent(line, &press);
  }
  Settle();
  EXPECT_EQ(edit.Text(), "C:");
  EXPECT_EQ(changes.back(), "C:");
  // The other direction: text set by the program must reach the widget at once, without a Settle.
  edit.SetText("D:\\WORK");
  EXPECT_EQ(line->text(), QStringLiteral("D:\\WORK"));
  edit.SetReadOnly(true);
  EXPECT_TRUE(line->isReadOnly());
}

TEST_F(FormPartsTest, LabelsAreDrawnByTheirParentsWindow) {
  TLabel& label = MakeComponent<TLabel>(form_);
  label.SetParent(&form_);
  label.SetBounds(8, 100, 120, 13);
  label.SetCaption("3 folders");
  form_.Show();
  auto* window = WindowOf<QtFormWindow>(form_);
  // A label is found through the form's window, by the control it stands for, not through a window
  // of its own.
  QLabel* shown = window->Labels().WidgetOf(&label);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->text(), QStringLiteral("3 folders"));
  EXPECT_EQ(shown->geometry(), QRect(8, 100, 120, 13));
  EXPECT_EQ(shown->parentWidget(), window->Widget());
  label.SetCaption("4 folders");
  // `shown` is the pointer fetched before the change, so the existing widget must be updated, not
  // replaced.
  EXPECT_EQ(shown->text(), QStringLiteral("4 folders"));
  label.SetVisible(false);
  // isVisibleTo asks whether the label would show if its parent did, so the form's own visibility
  // doesn't affect the answer.
  EXPECT_FALSE(shown->isVisibleTo(window->Widget()));
}

TEST_F(FormPartsTest, AStatusBarShowsItsSimpleTextOrItsPanels) {
  TStatusBar& bar = MakeComponent<TStatusBar>(form_);
  bar.SetParent(&form_);
  form_.Show();
  auto* window = WindowOf<QtStatusBarWindow>(bar);
  bar.Panels().Add().SetText("12 files");
  bar.Panels().Add().SetText("3 folders");
  EXPECT_EQ(window->Texts(), (QStringList{"12 files", "3 folders"}));
  // From here the simple text replaces both panels: the list shrinks from two texts to one.
  bar.SetSimplePanel(true);
  bar.SetSimpleText("C:\\TOOLS\\");
  EXPECT_EQ(window->Texts(), QStringList{"C:\\TOOLS\\"});
  // Along the bottom edge, across the client area.
  EXPECT_EQ(window->Bar()->geometry(),
            QRect(0, form_.ClientHeight() - 19, form_.ClientWidth(), 19));
}

// The program reads the font configuration on a thread of its own as it
// starts; a window's first font may be asked for while that read runs.
TEST(QtFonts, AFontAskedForWhileTheConfigurationIsReadIsTheOneAskedForAfter) {
  TFont font;
  font.SetName("MS Sans Serif");
  // A negative height gives the character height without the leading, so -11 must become a pixel
  // size of 11.
  font.SetHeight(-11);
  QFont during;
  {
    // The jthread joins when the block ends. The first ToQFont may therefore overlap the read,
    // while the second, below, runs after it has finished.
    const std::jthread read(LoadFontConfiguration);
    during = ToQFont(font, 1.0);
  }
  // A face of the system's, or the desktop's own where it has none alike.
  EXPECT_TRUE(QFontDatabase::hasFamily(during.family()) ||
              during.family() == QApplication::font().family())
      << during.family().toStdString();
  EXPECT_EQ(during.pixelSize(), 11);
  EXPECT_EQ(ToQFont(font, 1.0), during);
}

TEST(QtText, EightBitTextsAreUtf8WhenValidAndCodePage1252Otherwise) {
  EXPECT_EQ(ToQString("README.TXT"), QStringLiteral("README.TXT"));
  EXPECT_EQ(ToQString("caf\xc3\xa9"), QString::fromUtf8("caf\xc3\xa9"));          // UTF-8 é
  // E9 opens a three-byte sequence in UTF-8 but nothing follows it, so the whole text is read as
  // code page 1252.
  EXPECT_EQ(ToQString("caf\xe9"), QString::fromUtf8("caf\xc3\xa9"));              // 1252 é
  EXPECT_EQ(ToQString("\x80 \x9f"), QString::fromUtf8("\xe2\x82\xac \xc5\xb8"));  // € Ÿ
  EXPECT_EQ(ToQString("\xc3"), QString::fromUtf8("\xc3\x83"));  // a lone lead byte
  // These bytes encode the surrogate U+D800, which UTF-8 forbids. Each byte is then read as 1252:
  // ED is í, A0 a no-break space and 80 the euro sign.
  EXPECT_EQ(ToQString("\xed\xa0\x80"), QString::fromUtf8("\xc3\xad\xc2\xa0\xe2\x82\xac"));
  // The way back gives UTF-8, so é becomes two bytes even though 1252 has it in one.
  EXPECT_EQ(FromQString(QString::fromUtf8("caf\xc3\xa9")), "caf\xc3\xa9");
}

}  // namespace
}  // namespace dv::test

namespace dv::test {
namespace {

// What another program finds on the clipboard after a path is copied: the
// path as text and the file itself, on the clipboard and the selection.
TEST_F(FrontEndFixture, ACopiedPathIsTextAndAFileUrlForOtherPrograms) {
  // The space in the name matters: the text must keep it as it is, while the URL must still lead
  // to the same local file.
  front_.SetClipboardPath("/tmp/play/file one.txt");
  QClipboard* clipboard = QGuiApplication::clipboard();
  ASSERT_NE(clipboard, nullptr);
  // A failed ASSERT leaves only this lambda, so the selection is still checked after a failure on
  // the clipboard.
  const auto check = [](const QMimeData* data) {
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QStringLiteral("/tmp/play/file one.txt"));
    ASSERT_EQ(data->urls().size(), 1);
    EXPECT_EQ(data->urls().front(), QUrl::fromLocalFile(QStringLiteral("/tmp/play/file one.txt")));
    EXPECT_TRUE(data->hasFormat(QStringLiteral("text/uri-list")));
  };
  check(clipboard->mimeData(QClipboard::Clipboard));
  // Not each platform has a separate selection; where there is none, only the clipboard is
  // checked.
  if (clipboard->supportsSelection()) check(clipboard->mimeData(QClipboard::Selection));
}

}  // namespace
}  // namespace dv::test
