/*
 * Defines the shared GLX function table, with its entries null at first.
 */
#include "platform/glx_api.h"

GLXApi glx{};
