#pragma once
// The drives the tree offers and the sub-folders of a folder, read through the
// platform's file system.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dv {

// The roots ("C:\") of the present drives whose type is removable, fixed,
// remote, CD or RAM disk, from A to Z. Reads the drive mask and the types only,
// never a drive's contents.
std::vector<std::string> ListDrives();

// Gets the path of one sub-folder; returns whether the scan goes on.
using SubDirConsumer = std::function<bool(const std::string& path)>;

// Delivers the sub-folders of folder (a path ending in "\") in the order the
// file system reports them, as folder + name + "\", skipping "." and ".." and
// every entry that has a hidden, system, volume-label or directory bit missing
// from search_attr. A folder that cannot be searched has none; a failure during
// the search ends it quietly. The search is ended on every way out. Returns the
// number delivered.
std::size_t ScanSubDirs(const std::string& folder, std::int32_t search_attr,
                        const SubDirConsumer& consumer);

// For each folder (a path ending in "\"), whether ScanSubDirs would deliver
// a sub-folder of it, or whether it gave no answer within the file system's
// time limit (so that its mark stays and its expansion tells); the file
// system may probe them all at once, on other threads.
// unanswered, when given, receives which of them gave no answer.
std::vector<bool> ProbeSubDirs(const std::vector<std::string>& folders, std::int32_t search_attr,
                               std::vector<bool>* unanswered = nullptr);

}  // namespace dv
