#pragma once

// Tells the shop and decoration packets where their figures come from.
namespace AdsPacketSources {
void Install();
void Uninstall();
}  // namespace AdsPacketSources
