#pragma once
// The controls' texts are 8-bit: valid UTF-8 is read as Unicode and any other
// byte as code page 1252, the same rule the locale comparison applies.

#include <QString>
#include <string>
#include <string_view>

namespace dv {

QString ToQString(std::string_view text);
// What a person typed, as the controls' 8-bit text (UTF-8).
std::string FromQString(const QString& text);

}  // namespace dv
