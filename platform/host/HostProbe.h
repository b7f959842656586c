#pragma once
// The probe behind a tree's expand marks over host folders, on a few
// threads at once: does a folder hold a sub-folder that the exclusion mask
// lets through? Folders that give no answer within the time limit have none;
// the threads that wait for them are left behind.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace dv {

enum class ProbeAnswer : std::uint8_t { SubFolder, None, NotOpened, NoAnswer };

// One answer per host folder path, in their order. NotOpened: the folder
// could not be opened as written (the caller may look again its own way).
std::vector<ProbeAnswer> ProbeHostFolders(const std::vector<std::string>& hosts,
                                          std::uint32_t exclude, std::chrono::milliseconds limit);

}  // namespace dv
