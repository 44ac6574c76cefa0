/*
 * Emits the defaulted ClosedSchema destructor once, in this translation unit.
 */
#include "core/ClosedSchema.h"

namespace VLAnalytics::Analytics {

ClosedSchema::~ClosedSchema() = default;

}  // namespace VLAnalytics::Analytics
