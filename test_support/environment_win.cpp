/*
 * Sets or removes a variable through the wide Windows API, converting from UTF-8 first. A null
 * value pointer is what makes Windows delete the variable, while an empty string is passed as a
 * value.
 */
#include "test_support/environment.h"

#include "common/utf16.h"

#include <windows.h>

namespace quillfen::test {

void set_environment(const std::string& name, const std::optional<std::string>& value) {
  using unicode::IllFormed, unicode::utf8_to_utf16;
  const auto wide_name = utf8_to_utf16<std::wstring>(name, IllFormed::maximal_subpart);
  if (value) {
    ::SetEnvironmentVariableW(wide_name.c_str(),
                              utf8_to_utf16<std::wstring>(*value, IllFormed::maximal_subpart).c_str());
  } else {
    ::SetEnvironmentVariableW(wide_name.c_str(), nullptr);
  }
}

}  // namespace quillfen::test
