// SPDX-License-Identifier: GPL-2.0-or-later
// Where the build has no exceptions, Boost leaves what to do with one it
// would throw to the program. The exact calculation never divides by zero
// and its integers are wide enough, so Boost throws only on a fault in this
// code: the program stops there rather than going on with a wrong number.
#include <boost/throw_exception.hpp>
#include <cstdlib>

#ifdef BOOST_NO_EXCEPTIONS
namespace boost {

void throw_exception(const std::exception& /*unused*/) { std::abort(); }

void throw_exception(const std::exception& /*unused*/, const boost::source_location& /*unused*/) {
  std::abort();
}

}  // namespace boost
#endif
