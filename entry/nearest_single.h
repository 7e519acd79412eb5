// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <string_view>

namespace lokatrix {

// The single nearest to the value of a decimal text (digits with at most one
// point; a trailing point reads as nothing, an empty text as 0), ties to
// even. Rounded once, from the exact decimal value: going through a double
// first could round twice. Takes at most nine digits, more than the entry
// field's six characters can hold.
float NearestSingle(std::string_view decimal);

}  // namespace lokatrix
