#pragma once

#include <string_view>

namespace engine::text::detail {

// Logs "<what> \"<text>\": <message>" once per distinct (what, text). Formats can be
// built at run time, so after a few hundred distinct texts further ones are
// no longer remembered or logged.
void WarnOnce(std::string_view what, std::string_view text, std::string_view message);

// Forgets every text warned about, so tests can count warnings.
void ForgetWarnings();

}  // namespace engine::text::detail
