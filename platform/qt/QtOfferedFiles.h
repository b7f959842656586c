#pragma once
// Files offered to other programs, on the clipboard or in a drag out of a
// window: the native paths as text (one a line) and as file URLs
// (text/uri-list), which terminals, editors and desktops take as the files.

#include <QMimeData>
#include <memory>
#include <string>
#include <vector>

namespace dv {

std::unique_ptr<QMimeData> OfferedFiles(const std::vector<std::string>& native_paths);

}  // namespace dv
