// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The sine and cosine of the view's angles, and angles in degrees brought
// into one turn. The view's own, rather than the C library's: the same bits
// natively and in the page (so a page's picture equals lokatrix-script's),
// and a fraction of the size in the page's download.

namespace lokatrix {

struct SineCosine {
  double sine;
  double cosine;
};

// Within a few units in the last place for |radians| up to 10^6.
SineCosine SinCos(double radians);

// The angle brought into -180 to 180 degrees.
double WithinOneTurn(double degrees);

}  // namespace lokatrix
