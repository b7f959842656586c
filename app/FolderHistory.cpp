/*
 * Keeps the visited folders in one vector, with at_ as the current position in it.
 */
#include "app/FolderHistory.h"

#include "platform/text/Locale.h"

namespace dv {

void FolderHistory::Visit(const std::string& folder) {
  if (folder.empty()) return;
  if (!folders_.empty() && CompareText(folders_[at_], folder) == 0) return;
  // With three folders and at_ at 0, one remains before the new one.
  if (!folders_.empty()) folders_.resize(at_ + 1);
  folders_.push_back(folder);
  at_ = folders_.size() - 1;
}

std::string FolderHistory::Back() {
  if (!CanGoBack()) return {};
  return folders_[--at_];
}

std::string FolderHistory::Forward() {
  if (!CanGoForward()) return {};
  return folders_[++at_];
}

}  // namespace dv
