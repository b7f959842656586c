#pragma once
// TFileListView: a report-style list of the entries of one folder, with the
// columns "File Name", "Size        ", "Type", "Date/Time" and "Attr". It counts
// folders, files and bytes into optional labels, sorts by a column when its
// header is clicked, follows a linked directory tree and applies typed paths.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "filelist/FileListColumns.h"
#include "filelist/FileTypes.h"
#include "platform/controls/ListView.h"
#include "platform/system/RunTime.h"

namespace dv {

class FolderWatch;
class TDirTree;
class TEdit;
class TImageList;
class TLabel;
class ListingProgress;
struct SHFILEINFO;

class TFileListView : public TCustomListView {
 public:
  explicit TFileListView(TComponent* AOwner);
  ~TFileListView() override;

  // --- Published properties ---
  TLabel* CaptDirNum() const { return capt_dir_num_; }
  void SetCaptDirNum(TLabel* value);
  TLabel* CaptFileNum() const { return capt_file_num_; }
  void SetCaptFileNum(TLabel* value);
  TLabel* CaptFileSize() const { return capt_file_size_; }
  void SetCaptFileSize(TLabel* value);
  TDirTree* DirectoryTree() const { return directory_tree_; }
  void SetDirectoryTree(TDirTree* value);
  bool DisplaySizeasKB() const { return display_size_as_kb_; }
  void SetDisplaySizeasKB(bool value);
  TEdit* FileEdit() const { return file_edit_; }
  void SetFileEdit(TEdit* value);
  TFileType FileType() const { return file_type_; }
  void SetFileType(TFileType value);
  THeaderType Header() const { return header_; }
  // Always rebuilds the columns and refreshes, also for the value it holds.
  void SetHeader(THeaderType value);
  const std::string& Mask() const { return mask_; }
  void SetMask(const std::string& value);
  // Written to a saved form only when not "*.*".
  bool MaskStored() const;
  bool ShowAtDesign() const { return show_at_design_; }
  void SetShowAtDesign(bool value);
  // On: CurrentDir is listed again whenever the platform's folder watcher
  // reports a change in it (see Refresh). Off by default: a list then
  // re-lists only as the other properties and the navigation say.
  bool WatchChanges() const { return watch_changes_; }
  void SetWatchChanges(bool value);
  // On: a listing of another folder (or the same one again) stands in the
  // order of the last column sort, column and direction, instead of caption
  // order; the columns' click turns stay as they are. Off by default.
  bool KeepSortOrder() const { return keep_sort_order_; }
  void SetKeepSortOrder(bool value) { keep_sort_order_ = value; }

  // --- State of the last listing ---
  // The listed folder, as the platform's current-directory query gives it.
  const std::string& CurrentDir() const { return current_dir_; }
  std::int32_t FileCount() const { return file_count_; }
  std::int32_t DirCount() const { return dir_count_; }
  float TotalSize() const { return total_size_; }
  // Set: the next click on column index (0..kSortedColumns-1) sorts ascending.
  bool SortAscending(int index) const {
    return sort_ascending_.at(static_cast<std::size_t>(index));
  }

  // The refresh rule: lists CurrentDir unless in design mode with ShowAtDesign off.
  void UpdateFileList();
  // Lists CurrentDir again and puts back what the person had: the order of
  // the last column sort (column and direction), the focused row and the
  // selected rows (by caption, following a row renamed meanwhile), with the
  // focused row kept in view.
  void Refresh();

  // The list's own answer to a key (F5 lists again, Enter opens the focused
  // folder row, Backspace goes to the parent folder); true when used. Runs
  // only for a key that no handler swallowed.
  bool NavigationKey(std::uint16_t key);
  // Backspace below a root, and Enter on a folder row, go to another folder.
  bool KeyChooses(std::uint16_t Key, TShiftState Shift) const override;
  // Type-ahead by name: a folder's caption counts without the blank it
  // begins with.
  TListItem* FindTyped(std::string_view text) const override;
  // A folder row reads as a folder: its name, then "folder" where the row
  // shows "Directory".
  std::string SpokenText(const TListItem& item, int column) const override;
  // The parent of CurrentDir through the linked tree (or the list alone), as
  // the ".." row does, with the folder it came from selected, focused and in
  // view; false at a root.
  bool GoToParent();
  // Selects, focuses and scrolls to the row of folder (a full path) when it
  // is listed here.
  void RevealFolderRow(const std::string& folder);

  // --- Navigation and links ---
  void ChangeDirectory(const std::string& NewDir);
  // The shape of TDirChangeEvent: installed into the linked tree's OnDirChangeLink.
  void TreeDirChanged(TObject* Sender, const std::string& ChangedDir);
  // The caption of the one selected row; empty with none or several selected.
  std::string SelectedName() const;
  virtual std::string GetSelectedPath();
  virtual void ApplyPath(const std::string& Path);
  void RevealFile(const std::string& Name);

  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  void CreateWnd() override;
  void ColClick(TListColumn* Column) override;
  void DblClick() override;
  // The list's own keys (NavigationKey), after any OnKeyDown handler.
  void ControlKeyDown(std::uint16_t& Key, TShiftState Shift) override;
  // Moves the linked tree into the focused folder row, as a double click
  // does; false when the focused row is no folder (or no tree is linked).
  bool OpenFocusedFolder();
  // After a key moved the list (into another folder, or the same one listed
  // again), a person keeps a place in it: the first row, unless the move
  // chose one.
  void KeepPlaceAfterMove();

 private:
  void AddColumn(TAlignment alignment, const std::string& caption, int width);
  void FillList();
  // Makes CurrentDir the process's current folder for a listing: 0, or the
  // reason the folder is shown empty (closed to this user, or no answer in
  // time); any other failure is raised.
  std::uint32_t EnterListedFolder();
  // Lists CurrentDir as a folder without rows that says why (reason).
  void ListAsClosed(std::uint32_t reason);
  // Appends the rows of every pattern of Mask; returns the last row added.
  TListItem* AddRows(std::uint16_t attr_mask, ListingProgress& progress);
  TListItem* AddFolderRow(const TSearchRec& entry, SHFILEINFO& info);
  TListItem* AddFileRow(const TSearchRec& entry, SHFILEINFO& info,
                        const std::vector<const FileListColumn*>& columns);
  // Writes the counts and the total into the linked labels.
  void ShowCounts() const;
  void SortColumn(int index, bool ascending);

  // Fields in declaration order, with their initial values (the constructor
  // does not set them again).
  std::array<bool, kSortedColumns> sort_ascending_ = kFirstSortAscending;
  std::int32_t file_count_ = 0;
  std::int32_t dir_count_ = 0;
  float total_size_ = 0;
  bool display_size_as_kb_ = true;
  TLabel* capt_dir_num_ = nullptr;
  TLabel* capt_file_num_ = nullptr;
  TLabel* capt_file_size_ = nullptr;
  std::string current_dir_ = GetCurrentDir();
  std::string mask_ = "*.*";
  TFileType file_type_{ftNormal};
  TEdit* file_edit_ = nullptr;
  THeaderType header_{hdrSize, hdrDateTime, hdrAttr};
  bool show_at_design_ = false;
  TDirTree* directory_tree_ = nullptr;
  bool watch_changes_ = false;
  bool keep_sort_order_ = false;

  // The two image lists this control owns (as their owner component).
  TImageList* large_image_list_ = nullptr;
  TImageList* small_image_list_ = nullptr;
  // Listings started so far: tells a listing whether the window creation it
  // caused has already listed the folder.
  std::uint64_t listings_ = 0;
  // The failure that left the last listing without rows it should have had.
  std::uint32_t search_error_ = 0;
  // Why the next listing shows CurrentDir without asking the file system
  // again (it has just given no answer in time); 0 for a normal listing.
  std::uint32_t closed_reason_ = 0;
  // The last folder listed as giving no answer.
  std::string silent_dir_;
  // The watch of CurrentDir while WatchChanges is on (null when none could be set).
  std::unique_ptr<FolderWatch> watch_;
  std::string watched_dir_;
  void UpdateWatch();
  // The order the rows stand in: a column and its direction (a listing
  // leaves them in ascending caption order).
  int last_sort_column_ = 0;
  bool last_sort_ascending_ = true;
  bool creating_wnd_ = false;
};

// A folder row of a listing (its first sub-item is "Directory"), not a file's.
bool IsFolderRow(const TListItem& row);

// The entry's name as its folder holds it: a folder row's caption without the
// blank the listing puts before it, a file row's caption whole (a file's own
// name may begin with a blank).
std::string RowName(const TListItem& row);

// The folder exists but this user may not enter or read it (error is the
// code the attempt met).
bool IsDeniedFolder(const std::string& folder, std::uint32_t error);
// The file system gave no answer in time, or the wait for it was stopped.
bool GaveNoAnswer(std::uint32_t error);
// A folder path (full or relative to the current folder) as a full path in
// the platform's form (a trailing "\" only at a root).
std::string FullFolderPath(const std::string& folder);

}  // namespace dv
