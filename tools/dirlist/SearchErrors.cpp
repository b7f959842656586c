/*
 * Stands in front of the installed file system and records the folder searches that fail. Both
 * find calls pass through Watch, which notes a search that did not start and wraps one that did,
 * so that a failure met later in Next is noted too. ErrorOf and FirstError read these records,
 * kept in the order the failures came.
 */
#include "tools/dirlist/SearchErrors.h"

#include "platform/system/PathRules.h"
#include "platform/text/Locale.h"

namespace dv {
namespace {

// Keeps ERROR_SUCCESS out of the records, which leaves 0 free to mean "no error" in ErrorOf and
// FirstError.
bool IsFailure(std::uint32_t error) {
  return error != ERROR_SUCCESS && error != ERROR_NO_MORE_FILES && error != ERROR_FILE_NOT_FOUND;
}

std::string FolderOf(const std::string& pattern) {
  std::string folder, name;
  SplitPattern(pattern, folder, name);
  return folder;
}

void Note(std::vector<SearchErrors::Record>& records, const std::string& folder,
          std::uint32_t error) {
  if (IsFailure(error)) records.push_back({folder, error});
}

class WatchedSearch final : public FindSearch {
 public:
  WatchedSearch(std::unique_ptr<FindSearch> inner, std::string folder,
                std::shared_ptr<std::vector<SearchErrors::Record>> records)
      : inner_(std::move(inner)), folder_(std::move(folder)), records_(std::move(records)) {}

  bool Next(FindData& data, std::uint32_t& error) override {
    if (inner_->Next(data, error)) return true;
    // Next is not given the pattern, so the folder was stored when the search began.
    Note(*records_, folder_, error);
    return false;
  }

 private:
  std::unique_ptr<FindSearch> inner_;
  std::string folder_;
  // Shared ownership lets a search still note its error after the SearchErrors that made it is
  // gone.
  std::shared_ptr<std::vector<SearchErrors::Record>> records_;
};

}  // namespace

// inner_ must be taken before the install: afterwards FileSys() would be this object, and its
// calls would forward to themselves.
SearchErrors::SearchErrors() : inner_(&FileSys()) { InstallFileSystem(this); }

// Puts back the file system saved at construction, so nested watchers must end in reverse order.
SearchErrors::~SearchErrors() { InstallFileSystem(inner_); }

std::unique_ptr<FindSearch> SearchErrors::FindFirstFile(const std::string& pattern, FindData& first,
                                                        std::uint32_t& error) {
  std::unique_ptr<FindSearch> search = inner_->FindFirstFile(pattern, first, error);
  return Watch(pattern, std::move(search), error);
}

std::unique_ptr<FindSearch> SearchErrors::FindFirstFileKinds(const std::string& pattern,
                                                             FindData& first,
                                                             std::uint32_t& error) {
  std::unique_ptr<FindSearch> search = inner_->FindFirstFileKinds(pattern, first, error);
  return Watch(pattern, std::move(search), error);
}

std::unique_ptr<FindSearch> SearchErrors::Watch(const std::string& pattern,
                                                std::unique_ptr<FindSearch> search,
                                                std::uint32_t error) {
  std::string folder = FolderOf(pattern);
  if (search == nullptr) {
    Note(*records_, folder, error);
    return nullptr;
  }
  return std::make_unique<WatchedSearch>(std::move(search), std::move(folder), records_);
}

std::uint32_t SearchErrors::ErrorOf(const std::string& folder) const {
  const std::string wanted = UpperCaseAscii(folder);
  for (const Record& r : *records_)
    if (UpperCaseAscii(r.folder) == wanted) return r.error;
  return 0;
}

std::uint32_t SearchErrors::FirstError() const {
  return records_->empty() ? 0 : records_->front().error;
}

}  // namespace dv
