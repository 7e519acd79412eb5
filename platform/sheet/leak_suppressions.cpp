// SPDX-License-Identifier: GPL-2.0-or-later
// Under AddressSanitizer's leak checker: fontconfig keeps its configuration
// and font caches for the life of the program, which Pango loads on a
// thread of its own. Giving them back at the end (FcFini and cairo's debug
// reset) races with that thread, so the leak checker is told about them
// instead; every other leak is still reported.

#if defined(__SANITIZE_ADDRESS__)
#define LOKATRIX_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LOKATRIX_LEAK_CHECKED 1
#endif
#endif

#ifdef LOKATRIX_LEAK_CHECKED
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
// The count of leaks so passed over would otherwise go to standard error.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
