#pragma once
// Tasks: everything of them in one include.
//   BoundTask.h            the owner-bound task: a coroutine that ends with its owner
//   TaskCore.h             the task, its shared state and where an await resumes
//   TaskCompletionSource.h completing a task by hand (TrySetFrom, TrySetFromCall)
//   TaskFactories.h        ready-made tasks and work on the thread pool (FromResult, Run, ...)
//   TaskCombinators.h      WhenAll, WhenAny, Settle, Until
//   TaskDelays.h           Delay, NextFrame, WithTimeout
//   TaskContinuations.h    ContinueWith
//   TaskForget.h           Forget: fire-and-forget with the origin of a failure
#include "runtime/BoundTask.h"
#include "runtime/TaskCombinators.h"
#include "runtime/TaskCompletionSource.h"
#include "runtime/TaskContinuations.h"
#include "runtime/TaskCore.h"
#include "runtime/TaskDelays.h"
#include "runtime/TaskFactories.h"
#include "runtime/TaskForget.h"
