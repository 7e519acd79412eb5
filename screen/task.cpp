// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/task.h"

namespace lokatrix {

void ResumeCaller(coro::coroutine_handle<> caller) { caller.resume(); }

}  // namespace lokatrix
