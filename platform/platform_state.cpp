/*
 * Defines the single record of loaded GL libraries that the platform core shares.
 */
#include "platform/platform_state.h"

PlatformState platformState;
