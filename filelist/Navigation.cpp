// TFileListView: changing the listed folder, the links to a directory tree
// and an edit box, and the path operations offered to a host form.

#include <optional>
#include <string>
#include <utility>

#include "dirtree/DirTree.h"
#include "filelist/EntryText.h"
#include "filelist/FileListView.h"
#include "filelist/SplitPath.h"
#include "platform/base/Exceptions.h"
#include "platform/base/ScopeExit.h"
#include "platform/controls/Dialogs.h"
#include "platform/controls/StdCtrls.h"
#include "platform/system/FileSystem.h"
#include "platform/system/PathRules.h"
#include "platform/system/RunTime.h"
#include "platform/system/Waiting.h"
#include "platform/text/Locale.h"

namespace dv {
namespace {

// "C:\" and the like: a text the tree has a drive node for.
bool IsDriveRoot(const std::string& text) {
  return text.size() == 3 && text[1] == ':' && text[2] == '\\';
}

// "C:\X", "C:" or "\\SERVER\SHARE": a text that names its folder without a base.
bool IsFullPath(const std::string& text) {
  const bool drive = text.size() >= 2 && text[1] == ':' && (text.size() == 2 || text[2] == '\\');
  return drive || text.rfind("\\\\", 0) == 0;
}

bool HasWildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

// The folder that SplitPath found, as one path: drive, ":" and folder part, or
// the folder part alone when it already begins with a network prefix.
std::string FolderOf(char drive, const std::string& dir_part) {
  if (drive == '\0') return dir_part;
  return std::string(1, drive) + ":" + dir_part;
}

// Two paths (or names) of one entry: equal ignoring case under the user's
// locale, and where the volume tells case apart, leading to the same stored
// entry ("d" beside "D" is another folder; "d" alone is also reached as "D").
bool SameEntryText(const std::string& a, const std::string& b) {
  return CompareText(a, b) == 0 && SameEntryInOtherCase(a, b);
}

}  // namespace

bool IsDeniedFolder(const std::string& folder, std::uint32_t error) {
  return error == ERROR_ACCESS_DENIED && DirectoryExists(folder);
}

bool GaveNoAnswer(std::uint32_t error) {
  return error == ERROR_SEM_TIMEOUT || error == ERROR_OPERATION_ABORTED;
}

std::uint32_t TFileListView::EnterListedFolder() {
  if (const std::uint32_t reason = std::exchange(closed_reason_, 0); reason != 0) return reason;
  try {
    ChDir(current_dir_);
  } catch (const EInOutError& error) {
    if (!IsDeniedFolder(current_dir_, error.ErrorCode())) throw;
    return error.ErrorCode();
  }
  return ERROR_SUCCESS;
}

void TFileListView::ListAsClosed(std::uint32_t reason) {
  if (GaveNoAnswer(reason)) silent_dir_ = current_dir_;
  closed_reason_ = reason;
  const ScopeExit forget([this] { closed_reason_ = 0; });
  UpdateFileList();
}

std::string FullFolderPath(const std::string& folder) {
  const PathContext context{GetCurrentDir(), [](char) { return std::string(); }};
  const ResolvedPath resolved = ResolvePath(folder, context);
  return resolved.error == 0 ? resolved.full : folder;
}

void TFileListView::ChangeDirectory(const std::string& NewDir) {
  // The listed folder already, in any letter case that names it: nothing to do.
  if (SameEntryText(NewDir, current_dir_)) return;
  // Entering and listing a folder may wait for a slow or dead file system:
  // the window stays alive meanwhile, and a person's choice stops the wait.
  std::optional<BusyScope> busy;
  busy.emplace();
  // A relative NewDir counts from the listed folder. A full path needs no
  // base: were the listed folder removed, raising here would leave the list
  // stuck on it for good, so only a relative NewDir still fails; and a
  // listed folder that gave no answer is not waited for again on the way out.
  if (!IsFullPath(NewDir) || current_dir_ != silent_dir_) {
    try {
      ChDir(current_dir_);
    } catch (const EInOutError&) {
      if (!IsFullPath(NewDir)) throw;
    }
  }
  // A bare drive ("D:") means its root, not the drive's current folder.
  if (NewDir.size() == 2 && NewDir[1] == ':') {
    ChDir(NewDir + "\\");
  } else {
    // A folder that cannot be reached (no medium, gone): say so and fall
    // back on where the process is.
    bool entered = true;
    std::uint32_t closed = ERROR_SUCCESS;
    try {
      ChDir(NewDir);
    } catch (const EInOutError& error) {
      entered = false;
      // A folder that did not answer is not asked again whether it exists.
      if (GaveNoAnswer(error.ErrorCode()) || IsDeniedFolder(NewDir, error.ErrorCode()))
        closed = error.ErrorCode();
    }
    if (closed != ERROR_SUCCESS) {
      // A folder that is there but closed to this user, or that gives no
      // answer, is listed as empty, with the reason, as the platform shows
      // it; no dialog and no jump. The current folder stays where it was:
      // it cannot be this one.
      current_dir_ = FullFolderPath(NewDir);
      ListAsClosed(closed);
      return;
    }
    if (!entered) {
      // The message waits for the person, not for the disk: a choice made
      // meanwhile must not cut the recovery short.
      busy.reset();
      MessageDlg("Drive not available, switching to current drive", mtError, mbYes, 0);
      if (directory_tree_ != nullptr) {
        current_dir_ = GetCurrentDir();
        // Only a drive root has a node to go back to: a network folder (or a
        // tree without nodes) keeps the list on its old folder, which exists.
        const std::string root = current_dir_.substr(0, 3);
        if (IsDriveRoot(root) && directory_tree_->Items().Count() > 0)
          directory_tree_->LocatePath(root, true);
      }
    }
  }
  // The list shows where the process now is, as the platform spells it.
  current_dir_ = GetCurrentDir();
  try {
    UpdateFileList();
  } catch (const EInOutError& error) {
    // Entered, but its entries never came: shown as for a folder that
    // cannot be entered, without asking it again.
    if (error.ErrorCode() != ERROR_SEM_TIMEOUT) throw;
    ListAsClosed(error.ErrorCode());
  }
}

void TFileListView::TreeDirChanged(TObject* /*Sender*/, const std::string& ChangedDir) {
  ChangeDirectory(ChangedDir);
}

void TFileListView::SetDirectoryTree(TDirTree* value) {
  if (value == directory_tree_) return;
  directory_tree_ = value;
  if (value == nullptr) return;
  // A tree destroyed while linked must not be used afterwards.
  value->FreeNotification(this);
  // Bound to this list: the handler goes quiet once the list is destroyed,
  // also in a tree that is no longer linked.
  if (!HasState(csDesigning))
    value->OnDirChangeLink = TDirChangeEvent::Bind(this, &TFileListView::TreeDirChanged);
}

void TFileListView::SetFileEdit(TEdit* value) {
  file_edit_ = value;
  if (value == nullptr) return;
  value->FreeNotification(this);
  const std::string name = SelectedName();
  value->SetText(!name.empty() ? name : mask_);
}

std::string TFileListView::SelectedName() const {
  if (SelCount() != 1) return {};
  const TListItem* const item = Selected();
  return item != nullptr ? item->Caption() : std::string();
}

std::string TFileListView::GetSelectedPath() {
  const std::string name = SelectedName();
  if (name.empty()) return {};
  return JoinPath(current_dir_, name);
}

void TFileListView::ApplyPath(const std::string& Path) {
  // The selected entry already, or nothing typed: nothing to do.
  if (SameEntryText(Path, GetSelectedPath())) return;
  if (Path.empty()) return;
  // Splitting the text asks the file system what its names are, which may
  // wait for a slow or dead mount: the window stays alive meanwhile.
  const BusyScope busy;
  char drive = '\0';
  std::string dir_part;
  std::string file_part;
  SplitPath(Path, drive, dir_part, file_part);
  // Both ways go to the folder that holds file_part (not the whole typed
  // text, which names a file or a pattern; and a network folder is written
  // without a drive).
  const std::string folder = FolderOf(drive, dir_part);
  if (directory_tree_ != nullptr) {
    directory_tree_->SetDirectory(folder);
    // The tree reports only folders it has a node for (no network folder);
    // the list then follows the folder the tree entered by itself.
    const std::string reached = GetCurrentDir();
    if (!SameEntryText(reached, current_dir_)) ChangeDirectory(reached);
  } else {
    ChangeDirectory(folder);
  }
  // A pattern becomes the mask.
  if (HasWildcard(file_part)) {
    SetMask(file_part);
    return;
  }
  // A file is selected; one the mask hides becomes the mask so it shows.
  if (!file_part.empty()) {
    RevealFile(file_part);
    if (!FileExists(file_part)) throw EInvalidOperation("Invalid file name - " + Path);
    if (SelectedName().empty()) {
      SetMask(file_part);
      RevealFile(file_part);
    }
  }
  // A folder: nothing more.
}

void TFileListView::RevealFile(const std::string& Name) {
  if (SameEntryText(Name, SelectedName())) return;
  TListItem* found = FindCaption(0, Name, true, true, false);
  // Where the volume tells case apart, the entry of that very spelling wins.
  if (found != nullptr && found->Caption() != Name && !FileSys().StoredSpelling(Name).empty()) {
    for (int i = 0; i < Items().Count(); ++i)
      if (TListItem* const row = Items().Item(i); row->CaptionView() == Name) {
        found = row;
        break;
      }
  }
  if (found != nullptr) found->MakeVisible(false);
  // The change code 0 names no kind of change: it only points at the entry.
  Change(found, 0);
}

void TFileListView::DblClick() {
  TCustomListView::DblClick();
  OpenFocusedFolder();
}

bool TFileListView::OpenFocusedFolder() {
  if (directory_tree_ == nullptr) return false;
  const TListItem* const item = ItemFocused();
  if (item == nullptr) return false;
  const TSubItems& texts = item->SubItems();
  if (texts.Count() < 1 || texts[0] != "Directory") return false;
  // Entering the folder may wait for a slow or dead file system.
  const BusyScope busy;
  // The bare name counts from the current folder, which is CurrentDir.
  const std::string name(BareName(item->Caption()));
  const std::string full = FullFolderPath(name);
  const std::string came_from = current_dir_;
  directory_tree_->SetDirectory(name);
  // Up through "..": the folder it came from stays in sight.
  if (name == ".." && CompareText(current_dir_, came_from) != 0) RevealFolderRow(came_from);
  // The setter cannot make a folder closed to this user (or one that does
  // not answer) the current folder and leaves the tree where it was; its
  // node is selected instead, as a person's click on it would, and the list
  // shows why it is empty.
  if (CompareText(current_dir_, full) != 0 && DirectoryExists(full)) {
    const std::string here = GetCurrentDir();
    const std::uint32_t error = SetCurrentDir(full);
    SetCurrentDir(here);
    if ((error == ERROR_ACCESS_DENIED || GaveNoAnswer(error)) &&
        directory_tree_->Items().Count() > 0)
      directory_tree_->LocatePath(full, true);
  }
  return true;
}

}  // namespace dv
