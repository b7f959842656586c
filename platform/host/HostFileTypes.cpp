#include "platform/host/HostFileTypes.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <mutex>
#include <string>

#include "platform/host/FileTypesModule.h"
#include "platform/text/Locale.h"

namespace dv {

std::string_view ExtensionOf(std::string_view name) {
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  return name.substr(dot + 1);
}

namespace {

// The database is read by a module of its own, loaded on first need: a
// program that shows no file type never loads Qt.
struct FileTypesCalls {
  DirviewLoadFileTypes load = nullptr;
  DirviewFileTypeOf of_extension = nullptr;
  DirviewFileTypeOf of_mime_type = nullptr;
};

std::string ProgramFolder() {
  std::array<char, 4096> path{};
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return {};
  const std::string_view exe(path.data(), static_cast<std::size_t>(n));
  const auto slash = exe.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(exe.substr(0, slash));
}

// Where the module is: beside the program as installed, next to it, in the
// build tree, and where the package installs it (for others' programs).
void* OpenModule() {
  const std::string folder = ProgramFolder();
  const std::string candidates[] = {
      folder + "/" DIRVIEW_FILETYPES_FROM_BINDIR "/" + kFileTypesModule,
      folder + "/" + kFileTypesModule,
      DIRVIEW_FILETYPES_BUILT,
      DIRVIEW_FILETYPES_INSTALLED,
  };
  for (const std::string& path : candidates)
    if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
  return nullptr;
}

const FileTypesCalls& Calls() {
  static FileTypesCalls calls;
  static std::once_flag loaded;
  std::call_once(loaded, [] {
    // Kept for the process: its code stays in use by the look-ups.
    void* module = OpenModule();
    if (module == nullptr) return;
    calls.load = reinterpret_cast<DirviewLoadFileTypes>(dlsym(module, kLoadFileTypesCall));
    calls.of_extension = reinterpret_cast<DirviewFileTypeOf>(dlsym(module, kExtensionTypeCall));
    calls.of_mime_type = reinterpret_cast<DirviewFileTypeOf>(dlsym(module, kMimeTypeCall));
  });
  return calls;
}

void PutInfo(void* context, const char* type_name, std::size_t type_size, const char* icon_name,
             std::size_t icon_size) {
  auto& info = *static_cast<FileTypeInfo*>(context);
  info.type_name.assign(type_name, type_size);
  info.icon_name.assign(icon_name, icon_size);
}

// The module's answer, when it has one.
bool Described(DirviewFileTypeOf call, std::string_view text, FileTypeInfo& info) {
  return call != nullptr && call(text.data(), text.size(), PutInfo, &info) != 0;
}

}  // namespace

void LoadFileTypes() {
  if (const auto load = Calls().load) load();
}

FileTypeInfo LookUpMimeType(std::string_view mime_name) {
  FileTypeInfo info;
  if (Described(Calls().of_mime_type, mime_name, info)) return info;
  return {"File", std::string(kUnknownFileIcon)};
}

FileTypeInfo LookUpFileType(std::string_view extension) {
  if (extension.empty()) return {"File", std::string(kUnknownFileIcon)};
  FileTypeInfo info;
  if (Described(Calls().of_extension, extension, info)) return info;
  return {UpperCaseAscii(extension) + " File", std::string(kUnknownFileIcon)};
}

}  // namespace dv
