#include "platform/backend/HttpsCallableResult.h"
