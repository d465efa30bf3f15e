#pragma once
// Everything of the runtime in one include.
#include "runtime/Cancellation.h"
#include "runtime/Enum.h"
#include "runtime/Event.h"
#include "runtime/Exceptions.h"
#include "runtime/Task.h"
#include "runtime/Text.h"
#include "runtime/Threading.h"
#include "runtime/TypeName.h"
