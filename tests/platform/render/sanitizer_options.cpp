// Under AddressSanitizer the render tests run without its leak check: Mesa's software driver and
// D-Bus (reached by SDL) keep allocations until exit, and the driver is unloaded before the check
// runs, so the reports cannot even name it. Every other AddressSanitizer and UBSan check stays on.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
