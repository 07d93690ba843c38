/*
 * Defines the single X11State that the X11 backend shares.
 */
#include "platform/x11/x11_state.h"

X11State x11State;
