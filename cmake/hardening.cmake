# The hardening Debian builds its own packages with (dpkg-buildflags, hardening=+all), for the
# optimised builds that the package is made from: checked string and memory functions, a stack
# guard, and a read-only relocation table resolved at start. Debian's compiler already makes
# position-independent executables. _FORTIFY_SOURCE needs optimisation, and the sanitizer
# builds (Debug, the fuzzer) check memory themselves, so they are left as they are.
set(optimised $<CONFIG:Release,RelWithDebInfo>)
add_compile_definitions($<${optimised}:_FORTIFY_SOURCE=2>)
add_compile_options($<${optimised}:-fstack-protector-strong>)
add_link_options($<${optimised}:LINKER:-z,relro,-z,now>)
unset(optimised)
