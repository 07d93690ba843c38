/*
 * Defines the one state object that the null backend's functions share.
 */
#include "platform/null/null_state.h"

NullState nullState;
