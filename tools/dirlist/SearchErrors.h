#pragma once
// The components read folders quietly: a folder that cannot be searched has
// no entries. dirlist must say so, so it watches the searches on their way to
// the file system in use and keeps the error that ended each folder's search.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/FileSystem.h"

namespace dv {

class SearchErrors final : public FileSystem {
 public:
  // Installs itself in front of the file system in use, until destroyed.
  SearchErrors();
  ~SearchErrors() override;
  SearchErrors(const SearchErrors&) = delete;
  SearchErrors& operator=(const SearchErrors&) = delete;

  // The first error that ended a search of folder (as the pattern wrote it,
  // "C:\X\" or empty for the current folder; letter case ignored), other
  // than the end of the entries or no entry matching; 0 when there was none.
  std::uint32_t ErrorOf(const std::string& folder) const;
  // The first such error of any search.
  std::uint32_t FirstError() const;

  std::uint32_t GetLogicalDrives() override { return inner_->GetLogicalDrives(); }
  unsigned GetDriveType(const std::string& root) override { return inner_->GetDriveType(root); }
  std::uint32_t GetFileAttributes(const std::string& path, std::uint32_t& error) override {
    return inner_->GetFileAttributes(path, error);
  }
  std::unique_ptr<FindSearch> FindFirstFile(const std::string& pattern, FindData& first,
                                            std::uint32_t& error) override;
  std::unique_ptr<FindSearch> FindFirstFileKinds(const std::string& pattern, FindData& first,
                                                 std::uint32_t& error) override;
  // The probe is the file system's own, with its threads and time limit.
  std::vector<bool> HaveSubFolders(const std::vector<std::string>& folders, std::uint32_t exclude,
                                   std::vector<bool>* unanswered = nullptr) override {
    return inner_->HaveSubFolders(folders, exclude, unanswered);
  }
  std::string StoredSpelling(const std::string& path) override {
    return inner_->StoredSpelling(path);
  }
  std::string GetCurrentDirectory() override { return inner_->GetCurrentDirectory(); }
  std::uint32_t SetCurrentDirectory(const std::string& path) override {
    return inner_->SetCurrentDirectory(path);
  }

  // Where a search ended; shared with the searches it hands out.
  struct Record {
    std::string folder;
    std::uint32_t error = 0;
  };

 private:
  std::unique_ptr<FindSearch> Watch(const std::string& pattern, std::unique_ptr<FindSearch> search,
                                    std::uint32_t error);

  FileSystem* inner_;
  std::shared_ptr<std::vector<Record>> records_ = std::make_shared<std::vector<Record>>();
};

}  // namespace dv
