#pragma once

namespace cr {
// Registers every component type of the engine and the game with the global registry (once).
void registerAllComponents();
}  // namespace cr
