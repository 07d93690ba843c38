#include "platform/stand_ins/stand_in_state.h"

#include "platform/stand_ins/stand_ins.h"

StandInState standIns;

// A font deleted while selected is no longer listed: the backend deselects its device
// contexts' fonts first (standInDeselectFont), which frees it.
void standInReset() {
  for (LogicalFont* font : standIns.fonts) delete font;
  standIns = StandInState{};
}
