#include "sdk/Scripts/Integrations/Ad/AdMediator.h"
