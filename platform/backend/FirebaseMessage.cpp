#include "platform/backend/FirebaseMessage.h"
