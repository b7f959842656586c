#pragma once
// The machine the file list tests run on: in-memory volumes, a shell that
// records its queries, and a front end whose windows log what they are told,
// so that the order of a listing's steps can be read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "filelist/FileListView.h"
#include "platform/controls/FrontEnd.h"
#include "platform/controls/StdCtrls.h"
#include "platform/memory/MemoryFileSystem.h"
#include "platform/memory/MemoryLocale.h"
#include "platform/memory/MemoryShell.h"
#include "platform/services/Services.h"
#include "platform/system/DosTime.h"

namespace dv::test {

inline constexpr std::uint32_t kTime1997 = PackDosTime({1997, 3, 5, 14, 7, 8});
inline constexpr std::uint32_t kTime2001 = PackDosTime({2001, 9, 1, 8, 0, 0});
inline constexpr std::uint32_t kTime1989 = PackDosTime({1989, 11, 9, 23, 59, 58});

// One line per event, in the order they happened.
using Log = std::vector<std::string>;

inline const char* ChangeName(WindowChange c) {
  switch (c) {
    case WindowChange::Created:
      return "Created";
    case WindowChange::Destroyed:
      return "Destroyed";
    case WindowChange::ColumnsChanged:
      return "ColumnsChanged";
    case WindowChange::ItemsReset:
      return "ItemsReset";
    case WindowChange::UpdatesHeld:
      return "UpdatesHeld";
    case WindowChange::UpdatesReleased:
      return "UpdatesReleased";
    case WindowChange::Repaint:
      return "Repaint";
    default:
      return nullptr;
  }
}

// Windows that log their notices as "<control>:<change>"; a notice about a
// child control (a label's repaint) as "<child>:<change>".
class LoggingFrontEnd final : public FrontEnd {
 public:
  explicit LoggingFrontEnd(Log& log) : log_(log) {}

  std::unique_ptr<ControlWindow> CreateWindow(TWinControl& control) override {
    struct Window final : ControlWindow {
      Window(Log& l, const TWinControl& c) : log(l), control(c) {}
      void Notify(const WindowNotice& n) override {
        const char* name = ChangeName(n.change);
        if (name == nullptr) return;
        const auto* who = n.item != nullptr && n.change == WindowChange::Repaint
                              ? static_cast<const TComponent*>(static_cast<const TControl*>(n.item))
                              : &control;
        log.push_back(who->Name() + ":" + name);
      }
      // As the desktop's window: it shows a long listing's rows so far.
      bool ShowsHeldRows() const override { return true; }
      Log& log;
      const TWinControl& control;
    };
    return std::make_unique<Window>(log_, control);
  }
  int MessageDlg(const std::string& text, TMsgDlgType, TMsgDlgButtons, int) override {
    log_.push_back("message:" + text);
    return mrYes;
  }
  void CursorChanged(TCursor cursor) override {
    log_.push_back(cursor == crHourGlass ? "cursor:hourglass"
                                         : "cursor:" + std::to_string(static_cast<int>(cursor)));
  }
  void ShowException(const std::string& message) override { log_.push_back("error:" + message); }
  void Run(TForm&) override {}

 private:
  Log& log_;
};

struct ShellQuery {
  std::string path;
  unsigned flags;
};

// The memory shell, with every query recorded.
class RecordingShell final : public Shell {
 public:
  ImageListHandle GetFileInfo(const std::string& path, std::uint32_t attributes, SHFILEINFO& info,
                              unsigned flags) override {
    queries.push_back({path, flags});
    return inner.GetFileInfo(path, attributes, info, flags);
  }
  std::string IconName(int index) const override { return inner.IconName(index); }

  MemoryShell inner;
  std::vector<ShellQuery> queries;
};

class FileListTest : public ::testing::Test {
 protected:
  FileListTest() {
    fs.AddDrive('C', DRIVE_FIXED);
    fs.AddFolder("C:\\DATA");
    fs.SetCurrentDirectory("C:\\DATA");
    form.SetName("form");
    form.HandleNeeded();
    for (TLabel* label : {&dirs, &files, &bytes}) label->SetParent(&form);
    dirs.SetName("dirs");
    files.SetName("files");
    bytes.SetName("bytes");
  }

  // A list owned by the test (no parent), linked to the three labels, with
  // its changes logged as "change:<caption>:<code>".
  std::unique_ptr<TFileListView> MakeList() {
    auto list = std::make_unique<TFileListView>(nullptr);
    list->SetName("list");
    list->SetCaptDirNum(&dirs);
    list->SetCaptFileNum(&files);
    list->SetCaptFileSize(&bytes);
    list->OnChange = [this](TObject*, TListItem* item, int change) {
      log.push_back("change:" + (item != nullptr ? item->Caption() : std::string("none")) + ":" +
                    std::to_string(change));
    };
    return list;
  }

  // A list that has listed once already, with the log cleared.
  std::unique_ptr<TFileListView> ListedList(TFileType type = TFileType{ftDirectory, ftNormal},
                                            THeaderType header = THeaderType{
                                                hdrSize, hdrType, hdrDateTime, hdrAttr}) {
    auto list = MakeList();
    list->SetFileType(type);
    list->SetHeader(header);
    log.clear();
    fs.ResetCounters();
    shell.queries.clear();
    return list;
  }

  std::size_t CountOf(const std::string& line) const {
    return static_cast<std::size_t>(std::count(log.begin(), log.end(), line));
  }
  // Position of the first line equal to text, or log.size().
  std::size_t IndexOf(const std::string& text) const {
    return static_cast<std::size_t>(std::find(log.begin(), log.end(), text) - log.begin());
  }

  std::vector<std::string> Labels() const {
    return {dirs.Caption(), files.Caption(), bytes.Caption()};
  }

  Log log;
  MemoryFileSystem fs;
  RecordingShell shell;
  MemoryLocale locale{','};
  LoggingFrontEnd front{log};
  ScopedServices services{&fs, &shell, &locale, &front};
  TWinControl form{nullptr};
  TLabel dirs{nullptr}, files{nullptr}, bytes{nullptr};
};

// The captions of the rows, in display order.
inline std::vector<std::string> Captions(const TCustomListView& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Items().Count(); ++i) out.push_back(list.Items()[i]->Caption());
  return out;
}

// The texts of one row: its caption, then its sub-items.
inline std::vector<std::string> RowTexts(const TListItem& row) {
  std::vector<std::string> out{row.Caption()};
  for (int i = 0; i < row.SubItems().Count(); ++i) out.emplace_back(row.SubItems()[i]);
  return out;
}

// The row whose caption is caption (the first one), or null.
inline TListItem* RowOf(const TCustomListView& list, const std::string& caption) {
  for (int i = 0; i < list.Items().Count(); ++i)
    if (list.Items()[i]->Caption() == caption) return list.Items()[i];
  return nullptr;
}

}  // namespace dv::test
