/*
 * Defines the destructor out of line, while CreateProjectBuckets stays pure for the game to
 * implement.
 */
#include "core/facade/SaveDataInterface.h"

namespace ZUDiru::Interface {

SaveDataInterface::~SaveDataInterface() = default;

}  // namespace ZUDiru::Interface
