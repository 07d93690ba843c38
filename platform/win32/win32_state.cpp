/*
 * Holds the one Win32State object that its header declares.
 */
#include "platform/win32/win32_state.h"

Win32State win32State;
