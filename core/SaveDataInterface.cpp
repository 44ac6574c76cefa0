/*
 * Emits the defaulted SaveDataInterface destructor once, in this translation unit.
 */
#include "core/SaveDataInterface.h"

namespace ZUDiru::Interface {

SaveDataInterface::~SaveDataInterface() = default;

}  // namespace ZUDiru::Interface
