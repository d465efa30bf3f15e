#include "sdk/Scripts/Data/GameKeyObject.h"
