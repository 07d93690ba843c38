/*
 * Defines the shared GL function table, with its entries null at first.
 */
#include "platform/gl_api.h"

GLApi gl{};
