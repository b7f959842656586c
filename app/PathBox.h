#pragma once
// The path box: a one-line edit above the views, hidden until a person asks
// for it (Ctrl+L or F6 in either view). It shows the listed folder, and Enter
// applies what was typed through the list's ApplyPath: a folder goes there, a
// pattern such as *.txt filters, a file is revealed. Tab completes a folder
// name, Esc hides it again.

#include <functional>
#include <string>

namespace dv {

class TEdit;
class TFileListView;
class TForm1;

// How the system itself writes paths, for a program that shows them to a
// person: a path of the platform's form in the system's own ("/usr/share"),
// and a text in the system's form back in the platform's (empty when the text
// is not of that form, so it is taken as the platform's own).
struct PathForms {
  std::function<std::string(const std::string&)> to_native;
  std::function<std::string(const std::string&)> from_native;

  std::string Shown(const std::string& path) const;
  std::string Applied(const std::string& text) const;
};

// Adds the box to the form (hidden) and the keys that show it.
TEdit& AddPathBox(TForm1& form, PathForms forms);

// The text with its last name completed to the folders that begin with it
// (the longest part they share; a separator after a single one); the text
// itself when none does.
std::string CompleteFolder(const std::string& text, const PathForms& forms);

}  // namespace dv
