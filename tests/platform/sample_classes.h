#pragma once
// Small registered classes shaped like the main form and its children, which
// log their setter calls (with the reading state) and Loaded, for the form
// reader and writer tests.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"

namespace dv::test {

// Where the classes log; set by the tests.
std::vector<std::string>& Log();
std::string StateOf(const TComponent& c);  // " [loading reading]", " [loading]" or ""

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

class TDemoTree : public TWinControl {
 public:
  explicit TDemoTree(TComponent* AOwner);
  bool OpenDrive() const { return open_drive_; }
  void SetOpenDrive(bool value);
  std::uint8_t Attributes() const { return attributes_; }
  void SetAttributes(std::uint8_t value);
  void Loaded() override;

  TDirChangeEvent OnDirChange;
  // Makes Loaded fail as a tree does whose start folder is rejected.
  static inline bool fail_loaded = false;

 private:
  bool open_drive_ = false;
  std::uint8_t attributes_ = 0;
};

class TDemoList : public TWinControl {
 public:
  explicit TDemoList(TComponent* AOwner);
  TDemoTree* DirectoryTree() const { return tree_; }
  void SetDirectoryTree(TDemoTree* value);
  TEdit* FileEdit() const { return edit_; }
  void SetFileEdit(TEdit* value) { edit_ = value; }
  std::uint8_t FileType() const { return file_type_; }
  void SetFileType(std::uint8_t value);
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool value);
  std::uint8_t Header() const { return header_; }
  void SetHeader(std::uint8_t value);
  TViewStyle ViewStyle() const { return view_style_; }
  void SetViewStyle(TViewStyle value);
  const std::string& Mask() const { return mask_; }
  void SetMask(const std::string& value) { mask_ = value; }
  void Loaded() override;

 private:
  TDemoTree* tree_ = nullptr;
  TEdit* edit_ = nullptr;
  std::uint8_t file_type_ = 64;
  bool read_only_ = true;
  std::uint8_t header_ = 13;
  TViewStyle view_style_ = vsReport;
  std::string mask_ = "*.*";
};

class TDemoForm : public TForm {
 public:
  // Reads text when it is not empty.
  explicit TDemoForm(TComponent* AOwner, const std::string& text = {});
  void Loaded() override;

  void DirTree1DirChange(TObject* Sender, const std::string& ChangedDir);
  void FormShow(TObject* Sender);

  TStatusBar* StatusBar = nullptr;
  TDemoTree* DirTree1 = nullptr;
  TDemoList* FileListView1 = nullptr;
};

// The main form's stored description, with the sample classes.
extern const char* const kSampleForm;

}  // namespace dv::test
