#pragma once
// A file's type from the extension of its name, as the desktop's
// shared-mime-info database describes it.

#include <string>
#include <string_view>

namespace dv {

struct FileTypeInfo {
  std::string type_name;  // "Plain text document", "XYZ File", "File"
  std::string icon_name;  // icon-theme name, "text-plain"
};

// The extension of a name: what follows its last ".", empty when there is
// none or nothing follows it ("notes.TXT" gives "TXT", ".bashrc" "bashrc").
std::string_view ExtensionOf(std::string_view name);

// The type of files with this extension (letter case is ignored). The
// database's description with its first letter upper-cased; for an extension
// it does not know, the extension in capitals and " File"; for no extension "File".
// Costs a database query each time: callers keep what it gives.
FileTypeInfo LookUpFileType(std::string_view extension);

// The type a MIME type's name stands for ("inode/fifo"), described as
// LookUpFileType describes one; "File" for a name the database does not know.
FileTypeInfo LookUpMimeType(std::string_view mime_name);

// Loads the database the look-ups read (they wait for a load under way), for
// a program to begin on a thread of its own as it starts.
void LoadFileTypes();

// The icon of a file whose type is unknown.
inline constexpr std::string_view kUnknownFileIcon = "application-octet-stream";

}  // namespace dv
