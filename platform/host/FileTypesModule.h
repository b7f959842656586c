#pragma once
// What the file types module (the shared-mime-info database, read by Qt)
// answers the host backend through, plain C so that nothing but these calls
// crosses: the programs load it on first need and so never pay for Qt at
// start. A described type is handed over through put, the description with
// its first letter upper-cased and the icon's theme name.

#include <cstddef>

extern "C" {
using DirviewFileTypePut = void (*)(void* context, const char* type_name, std::size_t type_size,
                                    const char* icon_name, std::size_t icon_size);
// Loads the database; any thread may call it, as the look-ups.
using DirviewLoadFileTypes = void (*)();
// 1 with the type put, 0 when the database has no description for it: the
// type of an extension (letter case ignored) or of a MIME type's name.
using DirviewFileTypeOf = int (*)(const char* text, std::size_t size, DirviewFileTypePut put,
                                  void* context);
}

namespace dv {
// The module's file name and the names of its calls.
inline constexpr const char* kFileTypesModule = "libdirview-filetypes.so";
inline constexpr const char* kLoadFileTypesCall = "dirview_load_file_types";
inline constexpr const char* kExtensionTypeCall = "dirview_extension_type";
inline constexpr const char* kMimeTypeCall = "dirview_mime_type";
}  // namespace dv
