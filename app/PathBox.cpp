/*
 * Adds a hidden edit to the form and wraps the key handlers of the tree and the list so that
 * either can show it. Typed text is put into the platform's form, tried first as a folder that
 * cannot be entered, and otherwise handed to the list's ApplyPath. Completion splits the text at
 * its last separator, searches the folder before it and extends the name after it. The handlers
 * share one copy of the path forms and refer to the box, the list and the tree, which must exist
 * whenever they run.
 */
#include "app/PathBox.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "app/Unit1.h"
#include "dirtree/DirTree.h"
#include "filelist/FileListView.h"
#include "platform/controls/StdCtrls.h"
#include "platform/controls/VirtualKeys.h"
#include "platform/system/FileSystem.h"
#include "platform/system/RunTime.h"
#include "platform/system/Waiting.h"
#include "platform/text/Locale.h"

namespace dv {
namespace {

// The folder names in folder (the platform's form, "" for the current one).
std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  TSearchRec entry;
  if (FindFirst(folder + "*", faDirectory | faHidden | faSysFile | faReadOnly | faArchive, entry) !=
      0)
    return names;
  SearchGuard search(entry);
  do {
    if ((entry.Attr & faDirectory) != 0 && entry.Name != "." && entry.Name != "..")
      names.push_back(entry.Name);
  } while (FindNext(entry) == 0);
  return names;
}

bool BeginsWith(std::string_view name, std::string_view prefix, bool ignore_case) {
  if (name.size() < prefix.size()) return false;
  const std::string_view head = name.substr(0, prefix.size());
  return ignore_case ? CompareText(head, prefix) == 0 : head == prefix;
}

// A folder that is there but cannot be entered (closed to this user, or
// giving no answer, also to the question whether it is a folder) is chosen
// in the tree as a click on it chooses it, so that the list shows it empty
// with the system's reason; ApplyPath, which proves folders by entering
// them, would raise the failure of that entry instead, with nothing shown.
bool ChooseClosedFolder(TDirTree& tree, const std::string& path) {
  // Empty text and patterns are left to ApplyPath, as is everything while the tree has no nodes to
  // choose from.
  if (path.empty() || path.find_first_of("*?") != std::string::npos || tree.Items().Count() == 0)
    return false;
  const BusyScope busy;
  const std::string full = FullFolderPath(path);
  std::uint32_t error = ERROR_SUCCESS;
  const std::uint32_t attributes = FileSys().GetFileAttributes(full, error);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    if (!GaveNoAnswer(error)) return false;
  } else {
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return false;
    const CurrentDirGuard kept;
    // Entering is the test: a folder that opens returns false here, and so does one that fails for
    // a reason other than denial or no answer.
    error = SetCurrentDir(full);
    if (!IsDeniedFolder(full, error) && !GaveNoAnswer(error)) return false;
  }
  tree.LocatePath(full, true);
  return true;
}

}  // namespace

std::string PathForms::Shown(const std::string& path) const {
  if (!to_native) return path;
  std::string native = to_native(path);
  return native.empty() ? path : native;
}

std::string PathForms::Applied(const std::string& text) const {
  if (!from_native) return text;
  std::string platform = from_native(text);
  return platform.empty() ? text : platform;
}

std::string CompleteFolder(const std::string& text, const PathForms& forms) {
  const std::string::size_type cut = text.find_last_of("\\/");
  // The head keeps its separator: "/usr/sh" splits into "/usr/" and "sh", while "sh" alone has no
  // head and searches the current folder.
  const std::string head = cut == std::string::npos ? std::string() : text.substr(0, cut + 1);
  const std::string prefix = text.substr(head.size());
  std::string folder = head.empty() ? std::string() : forms.Applied(head);
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  const std::vector<std::string> names = FolderNames(folder);
  // Exact letter case first; where nothing matches so, any case.
  std::vector<std::string> matches;
  for (const bool ignore_case : {false, true}) {
    for (const std::string& name : names)
      if (BeginsWith(name, prefix, ignore_case)) matches.push_back(name);
    if (!matches.empty()) break;
  }
  if (matches.empty()) return text;
  std::string shared = matches.front();
  for (const std::string& name : matches) {
    std::size_t same = 0;
    while (same < shared.size() && same < name.size() && shared[same] == name[same]) ++same;
    // Each name can only shorten the shared part: "shadow" and "share" leave "sha".
    shared.resize(same);
  }
  // Names matched in any case may share less than was typed: "DO" matches "Documents" and
  // "downloads", whose first letters differ, so the text stays.
  if (shared.size() < prefix.size()) return text;
  std::string completed = head + shared;
  // A single match ends in the separator already typed, so "/usr/sh" becomes "/usr/share/"; where
  // none was typed, a backslash is added.
  if (matches.size() == 1) completed += cut != std::string::npos ? text[cut] : '\\';
  return completed;
}

TEdit& AddPathBox(TForm1& form, PathForms forms) {
  TEdit& box = MakeComponent<TEdit>(form);
  box.SetName("PathBox");
  box.SetVisible(false);
  box.SetAlign(alTop);
  box.SetParent(&form);
  TFileListView& list = *form.FileListView1;
  TDirTree& tree = *form.DirTree1;
  auto shared = std::make_shared<PathForms>(std::move(forms));
  const auto hide = [&box, &list] {
    box.SetVisible(false);
    if (list.CanFocus()) list.SetFocus();
  };
  const auto show = [&box, &list, shared] {
    box.SetText(shared->Shown(list.CurrentDir()));
    box.SetVisible(true);
    box.SetFocus();
    box.SelectAll();
  };
  box.OnKeyDown = [&box, &list, &tree, shared, hide](TObject*, std::uint16_t& Key,
                                                     TShiftState Shift) {
    if (Shift != 0) return;
    if (Key == VK_ESCAPE) {
      Key = 0;
      hide();
    } else if (Key == VK_TAB) {
      Key = 0;
      box.SetText(CompleteFolder(box.Text(), *shared));
    } else if (Key == VK_RETURN) {
      Key = 0;
      const std::string typed = shared->Applied(box.Text());
      // The box hides before the text is applied, so it is gone even when ApplyPath raises.
      hide();
      if (!ChooseClosedFolder(tree, typed)) list.ApplyPath(typed);
    }
  };
  const auto keys = [show](TKeyEvent before) {
    return [show, before](TObject* Sender, std::uint16_t& Key, TShiftState Shift) {
      // The earlier handler goes first; when it sets Key to 0, neither shortcut matches.
      if (before) before(Sender, Key, Shift);
      if ((Key == 'L' && Shift == ssCtrl) || (Key == VK_F6 && Shift == 0)) {
        Key = 0;
        show();
      }
    };
  };
  // This wraps the handler set at this moment; one assigned later would replace the wrapper and
  // its keys.
  tree.OnKeyDown = keys(tree.OnKeyDown);
  list.OnKeyDown = keys(list.OnKeyDown);
  return box;
}

}  // namespace dv
