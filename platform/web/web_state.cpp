#include "platform/web/web_state.h"

WebState webState;
