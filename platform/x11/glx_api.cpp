/*
 * Defines the shared GLX table; the empty braces start every entry as null.
 */
#include "platform/x11/glx_api.h"

GLXApi glx{};
