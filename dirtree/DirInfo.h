#pragma once
// The record each tree node owns: the node's folder path.

#include <string>
#include <utility>

#include "platform/base/Component.h"

namespace dv {

class TDirInfo : public TObject {
 public:
  TDirInfo() = default;
  explicit TDirInfo(std::string dir_path) : DirPath(std::move(dir_path)) {}

  // The folder path, ending in "\", kept whole: a path cut short would name
  // another folder.
  std::string DirPath;
};

}  // namespace dv
