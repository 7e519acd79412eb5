// SPDX-License-Identifier: GPL-2.0-or-later
// Boost is built without exceptions (BOOST_NO_EXCEPTIONS, solver/CMakeLists.txt)
// and leaves what to do with one it would throw to the program. The exact
// calculation gives it no reason: it never divides with Boost, takes square
// roots of non-negative integers only, and its integers are wide enough. So
// Boost throws only on a fault in this code, and the program stops there
// rather than going on with a wrong number.
#include <boost/throw_exception.hpp>
#include <cstdlib>

namespace boost {

void throw_exception(const std::exception& /*unused*/) { std::abort(); }

void throw_exception(const std::exception& /*unused*/, const boost::source_location& /*unused*/) {
  std::abort();
}

}  // namespace boost
