#pragma once

#include <string>
#include <string_view>

namespace platform {

// What may be logged or recorded of an address: every "scheme://user:password@"
// in the text loses its user:password@ part (a bare user name too), wherever the
// address stands in the text. Everything else is left as it is.
std::string RedactUrl(std::string_view text);

}  // namespace platform
