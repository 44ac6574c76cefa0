#pragma once

#include <string_view>

namespace platform::liveops {

// Ids that end up in file names (user ids, profile keys, document names) come
// from the service or from stored files, so they are checked before use: 1 to
// 128 characters of A-Z a-z 0-9 _ - . , not starting with a dot and without
// "..", so an id can never name a parent folder or leave its own.
bool IsSafeId(std::string_view id);

} // namespace platform::liveops
