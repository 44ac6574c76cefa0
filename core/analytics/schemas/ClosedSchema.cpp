/*
 * Defines the destructor of the one-shot event base out of line.
 */
#include "core/analytics/schemas/ClosedSchema.h"

namespace VLAnalytics::Analytics {

ClosedSchema::~ClosedSchema() = default;

}  // namespace VLAnalytics::Analytics
